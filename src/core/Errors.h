#pragma once
// Exceptions for misuse only; ordinary failures are false results plus a log line.
#include <exception>
#include <stdexcept>
#include <string>

namespace gv {

// A required argument was missing; names the parameter.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), _paramName(paramName) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The message of a caught error carried as an exception_ptr ("unknown error" when it is no std::exception).
inline std::string ErrorMessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace gv

#pragma once
// Monotonic seconds for the frame clock; tests swap in a manual one.
namespace engine {

class ITimeSource {
public:
    virtual ~ITimeSource() = default;
    virtual double NowSeconds() const = 0;
};

// std::chrono::steady_clock.
class SteadyTimeSource : public ITimeSource {
public:
    double NowSeconds() const override;
};

class ManualTimeSource : public ITimeSource {
public:
    double NowSeconds() const override { return _now; }
    void Set(double seconds) { _now = seconds; }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now = 0.0;
};

}  // namespace engine

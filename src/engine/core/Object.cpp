/*
 * Gives each new object its own life token and the next id from a shared counter.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
int64_t g_nextInstanceId = 1;
}

Object::Object() : _lifeToken(std::make_shared<char>(0)), _instanceId(g_nextInstanceId++) {}

Object::~Object() = default;

void Object::ResetInstanceIdsForTests() { g_nextInstanceId = 1; }

}  // namespace engine

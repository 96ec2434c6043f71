/*
 * Ties objects to the registry: destruction releases the handle, Lookup resolves one.
 */
#include "platform/core/Object.h"

#include "platform/core/ObjectRegistry.h"

namespace Engine {

Object::~Object() { ObjectRegistry::Release(*this); }

Object* Object::Lookup(Handle h) { return ObjectRegistry::Lookup(h); }

}  // namespace Engine

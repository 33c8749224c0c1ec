/*
 * Defines the shared host pointer, null until a host is registered.
 */
#include "golfers/GolferHost.h"

namespace swingshot {

GolferHost* GolferHost::current = nullptr;

}  // namespace swingshot

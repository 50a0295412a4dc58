#pragma once
// What a key does by itself, for the filters that decide whether a key acts
// on the place the user is at.

namespace KeyKind {

// A key that types nothing and moves nothing by itself: a modifier held
// for the next key, a lock, and an input method's mode key pressed alone.
bool TypesNothing(int Key);

} // namespace KeyKind

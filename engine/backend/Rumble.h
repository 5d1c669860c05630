#pragma once
// Rumble of the game controllers plugged in, for hosts that turn a phone's
// vibration into something a desktop player feels.

namespace eng {

// Rumbles every connected game controller for `milliseconds`. Returns how
// many took the request (0 when none is connected or none can rumble).
int rumbleGameControllers(int milliseconds);

}  // namespace eng

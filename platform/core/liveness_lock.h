#pragma once
// Proof that a process lives: it holds a byte-range lock on one slot of a
// shared companion file, with its token written into the slot's record.
// The kernel drops the lock when the process dies, however it dies.
// Locks belong to the open file, so another connection of the same process
// sees them too.
#include <string>

#include "platform_core_export.h"

namespace pm::platform {

// The account name of the process's user (empty when unknown).
PLATFORM_CORE_API std::string ProcessUserName();

// Takes the first free slot of the file (made owner-only when new) and
// writes token(slot) into its record; the slot number in *slot. Answers a
// handle for ReleaseLivenessSlot, or -1.
PLATFORM_CORE_API int TakeLivenessSlot(const std::string& file,
                                       std::string (*token)(int slot, void* data), void* data,
                                       int* slot, std::string* written);
PLATFORM_CORE_API void ReleaseLivenessSlot(int handle);

// Whether a live process holds the slot with this token.
PLATFORM_CORE_API bool LivenessSlotHeld(const std::string& file, int slot,
                                        const std::string& token);

inline constexpr int kLivenessSlots = 4096;

}  // namespace pm::platform

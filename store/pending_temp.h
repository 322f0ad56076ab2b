// The temporary file a whole write has made and not yet renamed or removed,
// recorded (its folder's descriptor and its name) before the first byte is
// written, so that an ending signal can remove it. RemovePendingTemp is
// async-signal-safe: it calls nothing but unlinkat.
#pragma once

namespace store {

void RecordPendingTemp(int dirFd, const char* name);
void ClearPendingTemp();
void RemovePendingTemp();

}  // namespace store

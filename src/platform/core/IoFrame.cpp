/*
 * Polls web requests as a frame begins and flushes preferences after it.
 */
#include "platform/core/IoFrame.h"

#include "platform/io/Http.h"
#include "platform/io/PlayerPrefs.h"

namespace Engine {

void IoFrame::BeginFrame() { Http::Poll(); }

void IoFrame::FrameDone() { PlayerPrefs::FlushIfDirty(); }

}  // namespace Engine

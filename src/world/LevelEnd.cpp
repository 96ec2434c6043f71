/*
 * Hands the win to the run's flow, and only during play.
 */
#include "world/LevelEnd.h"

#include "run/RunRecord.h"

namespace Quillfen::Vorlane {

void LevelEnd::Apply() {
    if (RunRecord& run = RunRecord::Current(); run.IsPlaying()) run.Flow().LevelWin();
}

}  // namespace Quillfen::Vorlane

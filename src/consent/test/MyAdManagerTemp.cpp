/*
 * Starts the consent flow when the scene starts, with an empty ad start-up action.
 */
#include "consent/test/MyAdManagerTemp.h"

#include "consent/PellumiGdprManager.h"

namespace PellumiStudio::PellumiGDPR::Test {

void MyAdManagerTemp::Start() {
    PellumiLibs::GDPR::PellumiGdprManager::Instance()->Init([] {});
}

}  // namespace PellumiStudio::PellumiGDPR::Test

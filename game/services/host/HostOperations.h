#pragma once
// The operations every host (the desktop's and the browser's) offers the game,
// by name and signature in the host's method table, and the helpers both
// hosts use to take them in and out.

#include <cstddef>
#include <string>
#include <vector>

#include "services/host/HostBridge.h"

struct HostOperation {
    const char* name;
    const char* signature;
};

inline constexpr HostOperation HOST_OPERATIONS[] = {
    {"vibratorStart", HOST_SIG_STRING},
    {"showExitDialog", HOST_SIG_VOID},
    {"cleanApplicationData", HOST_SIG_VOID},
    {"pay", HOST_SIG_THREE_STRINGS},
    {"setSomeSceneStartTimeAndSceneName", HOST_SIG_STRING},
    {"sendBiData", HOST_SIG_STRING},
    {"battleClientStartGameCenterActivity", HOST_SIG_VOID},
    {"battleClientSendMessage", HOST_SIG_STRING},
    {"battleCenterSubmitBattleScore", HOST_SIG_STRING},
    {"playGuideVideo", HOST_SIG_STRING},
    {"beginRecord", HOST_SIG_VOID},
    {"stopRecord", HOST_SIG_VOID},
};

// Argument `index` of a host call, or "" when the game sent fewer.
const std::string& hostArg(const std::vector<std::string>& args, std::size_t index);

// Takes every operation above out of the host's method table.
void unregisterHostOperations();

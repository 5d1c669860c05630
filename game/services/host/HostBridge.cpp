/*
 * Forwards each game request to a host method through one helper, callHost, which finds the method
 * by name and signature, logs the outcome and runs it with its arguments as a list of strings. The
 * wrappers differ only in name, signature, arguments and whether a text is logged. A failed lookup
 * ends in the log, except for playGuideVideo, which hands the result to its caller.
 */
#include "services/host/HostBridge.h"

#include <vector>

#include "services/host/HostMethodTable.h"
#include "engine/base/Log.h"

namespace {

// Looks the method up and calls it. `loggedData` is appended to the success
// line for the calls whose text is worth seeing in the log.
bool callHost(const char* name, const char* signature, const std::vector<std::string>& args,
              const std::string* loggedData = nullptr) {
    // The signature is part of the key, so a wrapper's constant has to agree with the number of
    // strings it passes.
    const HostMethodTable::Method* method =
        HostMethodTable::getInstance().find(HOST_CLASS_PATH, name, signature);
    if (!method) {
        eng::log("%s::not found error", name);
        return false;
    }
    if (loggedData) {
        // Written before the method runs, so this line tells that the lookup succeeded, not that
        // the host has finished.
        eng::log("%s::Call ok data = %s", name, loggedData->c_str());
    } else {
        eng::log("%s::Call ok", name);
    }
    (*method)(args);
    return true;
}

}  // namespace

void vibratorStart(const std::string& milliseconds) {
    callHost("vibratorStart", HOST_SIG_STRING, {milliseconds});
}

void beginRecord() { callHost("beginRecord", HOST_SIG_VOID, {}); }

void stopRecord() { callHost("stopRecord", HOST_SIG_VOID, {}); }

// True means only that the method was found and called; the end of the video is reported
// separately, through the videoPlayerOver entry.
bool playGuideVideo(const std::string& videoFile) {
    return callHost("playGuideVideo", HOST_SIG_STRING, {videoFile});
}

void showExitDialog() { callHost("showExitDialog", HOST_SIG_VOID, {}); }

void battleClientStartGameCenterActivity() {
    callHost("battleClientStartGameCenterActivity", HOST_SIG_VOID, {});
}

void battleClientSendMessage(const std::string& message) {
    callHost("battleClientSendMessage", HOST_SIG_STRING, {message});
}

void battleCenterSubmitBattleScore(const std::string& scoreReport) {
    callHost("battleCenterSubmitBattleScore", HOST_SIG_STRING, {scoreReport}, &scoreReport);
}

void cleanApplicationData() { callHost("cleanApplicationData", HOST_SIG_VOID, {}); }

void pay(const std::string& kind, const std::string& productCode, const std::string& price) {
    // The list order is the parameter order of the host method. Only the kind goes to the log, not
    // the product code or price.
    callHost("pay", HOST_SIG_THREE_STRINGS, {kind, productCode, price}, &kind);
}

void setSomeSceneStartTimeAndSceneName(const std::string& sceneName) {
    callHost("setSomeSceneStartTimeAndSceneName", HOST_SIG_STRING, {sceneName}, &sceneName);
}

void sendBiData(const std::string& text) {
    callHost("sendBiData", HOST_SIG_STRING, {text}, &text);
}

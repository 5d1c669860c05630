#pragma once
// Game -> host calls. Each function is named after the host's static method
// on the host class and is looked up in the host's method table by class
// path, name and signature on every call. A method the host does not offer is
// logged as not found and skipped; the game never waits for an answer.

#include <string>

// The host class every call goes to.
inline constexpr const char* HOST_CLASS_PATH = "com/tavor/org/KIVU";

// Signatures of the host methods.
inline constexpr const char* HOST_SIG_VOID = "()V";
inline constexpr const char* HOST_SIG_STRING = "(Ljava/lang/String;)V";
inline constexpr const char* HOST_SIG_THREE_STRINGS =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Duration in milliseconds as decimal text ("100", "500").
void vibratorStart(const std::string& milliseconds);
void beginRecord();
void stopRecord();
// The video file name ("guidevideo.mp4"). False when the host has no video
// player: then nobody will ever report the video's end.
bool playGuideVideo(const std::string& videoFile);
void showExitDialog();
void battleClientStartGameCenterActivity();
void battleClientSendMessage(const std::string& message);
void battleCenterSubmitBattleScore(const std::string& scoreReport);
void cleanApplicationData();
// Payment kind, product code and price as decimal text; the host answers
// later through the paySucess / payFailed entries.
void pay(const std::string& kind, const std::string& productCode, const std::string& price);
void setSomeSceneStartTimeAndSceneName(const std::string& sceneName);
void sendBiData(const std::string& text);

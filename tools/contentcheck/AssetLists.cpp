/*
 * Supplies the text keys, sounds, videos, pictures, sprite sheets and scene files that the asset
 * checks demand. Each list is a function-local static, built on the first call and handed out by
 * const reference, so the pointers checkScenes takes into sceneUses() stay valid. Runs of similar
 * names are made by numbered() or a loop, and joined() merges such runs with literal lists.
 * Nothing is tested here: an added entry becomes a demand on the content, and a removed one also
 * drops the missing-file report that several size tests count on.
 */
#include "AssetLists.h"

namespace {

// Both ends are included, so 0 to 9 gives ten names, and a from above to gives an empty list.
// Numbers are written without leading zeros. Where file names have one, it belongs in the head:
// "shengzi_0" with 1 to 8 gives shengzi_01 to shengzi_08, a form that works up to 9 and would turn
// 10 into shengzi_010.
std::vector<std::string> numbered(const std::string& head, int from, int to, const std::string& tail) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back(head + std::to_string(n) + tail);
    return out;
}

// Lets one initialiser mix braced literals with calls to numbered(), which a plain braced list of
// strings cannot do. The parts are copied in the order given, and a name that occurs in two parts
// stays in the result twice.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace

// Pairs a key with the placeholders its text must contain. An empty list still demands that the
// key exists and its text is not empty. checkTexts skips absent keys in its length and blank
// tables, so a key named there must stay in this list too, or its absence would go unreported by
// that function.
const std::vector<std::pair<std::string, std::vector<std::string>>>& textKeys() {
    // The lambda is called on the spot, so the loops below can add to the vector before it becomes
    // the static value. It runs once, on the first call of textKeys().
    static const auto keys = [] {
        // Placeholders are matched as literal text, in whatever order the sentence puts them.
        // LoseMainCondition1 must contain both "#num1#" and "#num2#"; pc_right_times_in_seconds
        // needs "#num#" besides "#num2#", and neither of these can stand in for the other.
        std::vector<std::pair<std::string, std::vector<std::string>>> k = {
            {"Common_Title_Hidden", {}}, {"Common_Title_JiaoTong", {}}, {"Common_Level", {"#level#"}},
            {"LoseMainCondition1", {"#num1#", "#num2#"}}, {"LoseMainCondition2", {"#num1#", "#num2#"}},
            {"LoseMainCondition3", {"#num1#", "#num2#"}}, {"pc_right_in_seconds", {"#num#"}},
            {"pc_right_in_seconds_numbermode", {"#num#"}}, {"pc_right_times_in_seconds", {"#num#", "#num2#"}},
            {"pc_use_daoju", {"#num#"}}, {"pc_error_less", {"#num#"}},
            {"securitything", {}}, {"Common_Multiply", {}}, {"right_number", {}}, {"right_number_answer", {}},
            {"pushkelo", {}}, {"misssecurity", {}}, {"Common_Gold", {}}, {"battle_limit_eye", {}},
            {"findthings", {}}, {"findthings_numbermode", {}}, {"second", {}}, {"findInSecond", {}}, {"ge", {}},
            {"useprop", {}}, {"findwrtong", {}}, {"shensu", {}}, {"Common_Full", {}},
            {"PassEvaluationDialog_Time", {}}, {"Common_NextLevelBtn", {}}, {"Common_OkBtn", {}},
            {"FaultEvaluationDialog_Title", {}}, {"FaultEvaluationDialog_RemainLifeTTF", {"#num#"}},
            {"Common_AgainBtn", {}}, {"GameOverDialog_Info", {}},
            {"LifeUpingDialog_UpingTitleTTF", {}}, {"LifeUpingDialog_FillTitleTTF", {}},
            {"LifeUpingDialog_NoneTitleTTF", {}}, {"LifeUpingDialog_AddLifeButton", {}},
            {"ShopDialog_TitleTTF", {}}, {"ShopDialog_BuyGold", {}}, {"ShopDialog_GoldTitle", {"#num#"}},
            {"Common_Sale", {}}, {"Common_RMB", {}}, {"Common_PayDeclined", {}}, {"MapGuide_PageTitle", {}}, {"MapGuide_PageLeft", {}}, {"MapGuide_PageRight", {}}, {"MapGuide_TapToTurn", {}}, {"IntroduceBoxDialog_ItemTitle", {}}, {"IntroduceBoxDialog_ModeTitle", {}}, {"MessageBoxDialog_TitleTTF", {}},
            {"MessageBoxDialog_Info1TTF", {}}, {"MessageBoxDialog_Info2TTF", {"#MaxGold#"}},
            {"Common_GoOnBtn", {}}, {"Common_CancelBtn", {}},
            {"GamePausedDialog_PassCondition", {}}, {"AwardLevelUnlockDialog_HideLevelTitle", {}},
            {"AwardLevelUnlockDialog_FindTTF", {"#site#"}}, {"AwardLevelUnlockDialog_FindAwardDascTTF", {}},
            {"AwardLevelUnlockDialog_GiftLevelTitle", {}}, {"AwardLevelUnlockDialog_UnClockTTF", {}},
            {"AwardLevelUnlockDialog_UnClockZGTTF", {}}, {"AwardLevelUnlockDialog_AwardDasc", {}},
            {"Common_ComeIn", {}}, {"cang", {}}, {"diaosi", {}}, {"FindHiddenMissionBox_TitleTTF", {}},
            {"FindHiddenMissionBox_InfoTTF1", {}}, {"FindHiddenMissionBox_InfoTTF2", {}},
            {"FindHiddenMissionBox_InfoTTF3", {}}, {"FindHiddenMissionBox_HiddenMission", {}},
            {"Common_GoodBtn", {}}, {"NewThemeOpenBox_TitleTTF", {}}, {"NewThemeOpenBox_InfoTTF1", {}},
            {"NewThemeOpenBox_InfoTTF2", {}}, {"Common_jcBtn", {}},
            {"TrafficIndexDialog_tips_1", {}}, {"TrafficIndexDialog_tips_2", {}},
            {"TrafficIndexDialog_jindu_title", {}}, {"TrafficIndexDialog_btn_start", {}},
            {"TrafficIndexDialog_task", {}}, {"TrafficIndexDialog_i_go", {}}, {"TrafficIndexDialog_i_need", {}},
            {"TrafficIndexDialog_one_ticket", {}}, {"TrafficIndexDialog_btn_buy", {}},
            {"TrafficIndexDialog_btn_go", {}}, {"GamePausedDialog_Title", {}}, {"Common_EndGameBtn", {}},
            {"Common_ContinueGameBtn", {}}, {"ReceiveRewardsSceneDialog_Title", {}},
            {"ReceiveRewardsSceneDialog_NoEnoughTTF", {"#goods#"}},
            {"zajindan", {}}, {"hitEgg", {}}, {"boduyaoyaole", {}}, {"shakeyourphone", {}}, {"guaguaka", {}},
            {"guaguale", {}}, {"mofaball", {}}, {"needMoney", {}},
            {"firstguaidapple", {}}, {"oneapple", {}}, {"btn_reset", {}},
        };
        // Gives loadingtips0 to loadingtips20, 21 keys, as both ends count. checkTexts sets a
        // length limit over the same range with a loop of its own, so a longer series has to be
        // extended in both places; otherwise new tips would be required but not measured there.
        for (int n = 0; n <= 20; ++n) k.push_back({"loadingtips" + std::to_string(n), {}});
        // Covers 0 to 5, although checkTexts gives limits for this series in two parts: 36
        // characters for 0 and 1, and 20 for 2 to 5.
        for (int n = 0; n <= 5; ++n) k.push_back({"IntroduceBoxDialog_InfoTTF_" + std::to_string(n), {}});
        // This series starts at 1, so a text with number 0 is not asked for.
        for (int n = 1; n <= 6; ++n) k.push_back({"TrafficIndexDialog_task_" + std::to_string(n), {}});
        // What each theme's story page says of where the player travels.
        for (int n = 1; n <= 20; ++n) k.push_back({"story_" + std::to_string(n), {}});
        return k;
    }();
    return keys;
}

// Paths are relative to the content root, as in the other file lists. checkAssets tests existence
// first and then looks for the MP4 type mark in the first bytes, so a video in another container
// would be reported even under the right name.
const std::vector<std::string>& videoFiles() {
    static const std::vector<std::string> files = {"guidevideo.mp4"};
    return files;
}

// checkAssets goes through this list twice, once for existence and once to test that the bytes
// look like MP3. An entry in another sound format would therefore fail the second test, so a
// change of format needs a change there as well.
const std::vector<std::string>& soundFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> f = {"sound/find.mp3", "sound/game_lose.mp3", "sound/game_win.mp3", "sound/start.mp3"};
        // Effects are listed by bare name and expanded below: find_right becomes
        // sound/effects/find_right.mp3. A sound outside that folder, or with another ending,
        // belongs in the literal list above.
        for (const char* name :
             {"apple_start", "button_click", "dialog_open", "find_da_zui", "find_hao_kuai", "find_right",
              "find_shen_su", "find_wrong", "game_321", "get_coin", "get_star_1", "get_star_2", "get_star_3",
              "item_bomb", "item_coin", "item_fire", "item_huang_gua", "item_jie_cao", "item_ju_hua",
              "item_lan_ping", "item_lei_feng", "item_phone", "item_shit", "item_time", "item_wu_yun",
              "item_yao_shui", "lock_close", "map_award", "map_bomb", "map_first_open", "map_gua_gua",
              "map_open_theme_box", "map_open_yin_cang_box", "lock_open", "map_new_level", "map_open_yin_cang",
              "map_role_move", "map_star", "map_yao_yao", "map_za_za_za", "map_za_za_pen", "skill_clean",
              "skill_eye", "start_jie_cao", "time_warning"})
            f.push_back(std::string("sound/effects/") + name + ".mp3");
        return f;
    }();
    return files;
}

// Groups fixed picture paths by the part of the game that uses them. The group name serves as the
// role in the message, so a missing FindCore/x.png is reported as "missing (round)". Paths that
// depend on table contents, such as reward pictures and traffic backgrounds, are built in
// checkPictures and checkMapPictures instead.
const std::vector<std::pair<std::string, std::vector<std::string>>>& pictureGroups() {
    // Some entries back up other tests. The digits ziti/ss_0 to ss_9 and zhao_0 to zhao_9, the
    // tips bubbles, shake/gua_pic.png, shake/ball_ku.png, the traffic rowup.png,
    // topBackGround.png, little_map_tiao.png and the grass tile are measured or inspected by
    // functions that pass over a picture they get no data for. Taking one of them out here would
    // silence the report of its absence. The station pictures are fixed runs, such as blocks/bg1
    // to bg20, while checkMapPictures derives names from the theme table, so one picture can be
    // asked for by both.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> groups = {
        {"round", joined({
            {"FindCore/backGrounds/1.png", "FindCore/backGrounds/2.png", "FindCore/backGrounds/6.png",
             "FindCore/backGrounds/17.png", "FindCore/backGrounds/20.png", "FindCore/backGrounds/lunkuo.png",
             "FindCore/backGrounds/chuansong.png", "FindCore/clock.png", "FindCore/conditionBg.png",
             "FindCore/dangerous.png", "FindCore/leftTimeEffect.png", "FindCore/mirrorSmall.png",
             "FindCore/mirrorbig.png", "FindCore/pauseItem.png", "FindCore/topBackGround.png",
             "FindCore/topclock.png", "FindCore/x.png"},
            numbered("FindCore/box", 1, 4, ".png"), numbered("FindCore/leftime", 1, 3, ".png"),
            {"FindCore/FindToolBar/Bg.png", "FindCore/FindToolBar/Eye.png", "FindCore/FindToolBar/Time.png",
             "FindCore/FindToolBar/Besom.png", "FindCore/FindToolBar/jiaoshui.png", "FindCore/FindToolBar/clock.png",
             "FindCore/FindToolBar/Price.png", "FindCore/FindToolBar/btnShadow.png", "FindCore/FindToolBar/Gold.png"},
            {"sbResources/Common/gold.png", "sbResources/Common/windows_error.png",
             "sbResources/goldCoins/sbParticleStars_1.png"}})},
        {"round guides", joined({
            {"bigmouse.png", "tipsquan.png", "tipsquan_little.png", "yindaowangou.png", "daojuyindao.png"},
            numbered("huoyanwenzi", 1, 3, ".png"),
            {"sbResources/IntroduceBox/tips_girl.png"},
            {"sbResources/IntroduceBox/tips_girl_1.png", "sbResources/IntroduceBox/tips_girl_2.png",
             "sbResources/IntroduceBox/tips_girl_5.png", "sbResources/IntroduceBox/tips_girl_6.png",
             "sbResources/IntroduceBox/tips_girl_15.png", "sbResources/IntroduceBox/tips_girl_f1.png",
             "sbResources/IntroduceBox/tips_girl_f2.png", "sbResources/IntroduceBox/tips_girl_f5.png",
             "sbResources/IntroduceBox/tips_girl_f6.png", "sbResources/IntroduceBox/tips_girl_f15.png"}})},
        {"picture-font numbers", joined({
            numbered("ziti/ss_", 0, 9, ".png"), numbered("ziti/zhao_", 0, 9, ".png"),
            {"ziti/ss_shensu.png", "ziti/ss_shensu2.png", "ziti/ss_x.png", "ziti/hk_haokuai.png",
             "ziti/zhao_jia.png", "ziti/zhao_jian.png", "ziti/zhao_jin.png", "ziti/zhao_bi.png", "ziti/zhao_m.png"}})},
        {"dialogs", joined({
            {"sbResources/Common/closeBtn.png", "sbResources/Common/okBtn.png", "sbResources/Common/okBtn_an.png",
             "sbResources/Common/greenBtn.png", "sbResources/Common/orangeBtn.png", "sbResources/Common/purpleBtn.png",
             "sbResources/Common/blueBtn.png", "sbResources/Common/smallGreenBtn.png",
             "sbResources/Common/smallBlueBtn.png", "sbResources/Common/tipsBtn.png", "sbResources/Common/tipsBtn_an.png",
             "sbResources/Common/title.png", "sbResources/Common/tou4ming2.png", "sbResources/Common/tou4ming21.png",
             "sbResources/Common/tips_lefttop.png", "sbResources/Common/tips_leftbottom.png",
             "sbResources/Common/tips_rightbottom.png", "sbResources/Common/tips_righttop.png",
             "sbResources/Common/back.png", "sbResources/Common/back_an.png"},
            {"sbResources/GameOver/bg.png", "sbResources/GameOver/life_uping.png", "sbResources/GameOver/life_none.png",
             "sbResources/GameOver/lifeBtn.png", "sbResources/GameOver/add_life.png", "sbResources/GameOver/next_life.png"},
            {"sbResources/GamePausedDialog/bg.png", "sbResources/GamePausedDialog/textField.png"},
            {"sbResources/IntroduceBox/bg.png"}, numbered("sbResources/IntroduceBox/", 0, 5, ".png"),
            numbered("sbResources/IntroduceBox/type_", 2, 5, ".png"),
            {"sbResources/TaskMissionComponent/bg.png", "sbResources/TaskMissionComponent/textField.png",
             "sbResources/TaskMissionComponent/tongGuan.png", "sbResources/TaskMissionComponent/shuZi.png",
             "sbResources/TaskMissionComponent/lunKuo.png", "sbResources/TaskMissionComponent/anJian.png"},
            {"sbResources/faultEvaluationDialog/bg.png", "sbResources/faultEvaluationDialog/taoXin.png",
             "sbResources/faultEvaluationDialog/textField.png", "sbResources/faultEvaluationDialog/fault.png",
             "sbResources/faultEvaluationDialog/right.png"},
            {"sbResources/passEvaluationDialog/bg.png", "sbResources/passEvaluationDialog/goldBg.png"},
            {"sbResources/MessageBox/bg.png", "sbResources/ReceiveRewardsDialog/bg.png"},
            {"sbResources/SpecitalItemComponent/bg.png", "sbResources/SpecitalItemComponent/atom.png",
             "sbResources/SpecitalItemComponent/leifeng.png", "sbResources/SpecitalItemComponent/haveToolBg.png",
             "sbResources/SpecitalItemComponent/haveToolBg_none.png"},
            numbered("sbResources/SpecitalItemComponent/shengzi_0", 1, 8, ".png")})},
        {"first-level tutorial", {"sbResources/GuideLayer/apple.png", "sbResources/GuideLayer/oldBackGround.png"}},
        {"start menu, logo, loading, about and reset", joined({
            {"logo3.png", "logo/workroomLogo.png", "chilun_back.png", "chilun.png", "aboutus_bth.png", "share_btn.png",
             "music_on.png", "music_off.png", "warning.png", "loadingyuan.png", "guide/girl.png", "guide/boy.png",
             "guide/talkborder1.png", "guide/talkborder2.png", "sbResources/fanyeguangxian.png",
             "sbResources/fanyeshiyitu.png"},
            {"sbResources/StartInterface/beginScene/bg.png", "sbResources/StartInterface/beginScene/kaishi02.png",
             "sbResources/StartInterface/beginScene/kaishi03.png",
             "sbResources/StartInterface/beginScene/kaishiyouxi1.png",
             "sbResources/StartInterface/beginScene/duorenyouxi1.png", "sbResources/StartInterface/beginScene/jiecao.png",
             "sbResources/StartInterface/beginScene/jiecao00.png",
             "sbResources/StartInterface/beginScene/jiejiezhao_19.png",
             "sbResources/StartInterface/beginScene/sheep01.png", "sbResources/StartInterface/beginScene/sheep02.png",
             "sbResources/StartInterface/beginScene/kaishireiqiu.png"}})},
        {"unlock and traffic dialogs", joined({
            {"sbResources/AwardLevelUnlock/arrow.png", "sbResources/AwardLevelUnlock/bg0.png",
             "sbResources/AwardLevelUnlock/bg1.png", "sbResources/AwardLevelUnlock/bg2.png",
             "sbResources/AwardLevelUnlock/shade.png", "sbResources/Common/unLockBtnByKey.png",
             "sbResources/Common/unLockBtnByGold.png"},
            {"sbResources/Traffic/bg.png", "sbResources/Traffic/go.png", "sbResources/Traffic/jindu_title.png",
             "sbResources/Traffic/now.png", "sbResources/Traffic/ok.png", "sbResources/Traffic/lock.png",
             "sbResources/Traffic/rowdown.png", "sbResources/Traffic/rowup.png", "sbResources/Traffic/___.png"}})},
        {"shop", {"sbResources/ShopDialog/bg.png", "sbResources/ShopDialog/bgShade.png", "sbResources/ShopDialog/title.png",
                  "sbResources/ShopDialog/gold.png", "sbResources/ShopDialog/buyGoldBg.png",
                  "sbResources/ShopDialog/gold2700.png", "sbResources/ShopDialog/gold8888.png",
                  "sbResources/ShopDialog/gold15888.png", "sbResources/ShopDialog/itemReflect.png",
                  "sbResources/ShopDialog/line.png"}},
        {"reward games", {"shake/reward_title.png", "shake/shake_phone.png", "shake/gua_back.png", "shake/gua_gift.png",
                          "shake/gua_pic.png", "shake/gua_point.png", "shake/star_flow.png", "shake/star_back.png",
                          "shake/star_down.png", "shake/star_middle.png", "shake/star_up.png", "shake/ball_ku.png",
                          "shake/ball_higlight.png", "shake/high_light.png", "sbResources/hand/hand-02.png",
                          "jindanguangxian_1.png", "jindanguangxian_2.png"}},
        {"online battle", {"FindCore/NetBattleTopBar.png", "FindCore/headBorder.png", "FindCore/Battle/mytouxiang.png",
                           "FindCore/Battle/battleLabelBorder.png", "FindCore/Battle/VS.png",
                           "FindCore/Battle/timeBarBackGround.png", "FindCore/Battle/timeBar.png",
                           "FindCore/Battle/shixulie_end.png"}},
        {"loading lists", {"sbResources/atomicBomb/yuanzidan.png", "sbResources/smoke/yanwutexiao.png",
                           "sbResources/diyiguantexiao/diyiguantexiao.png", "sbResources/tgpj/tgpjlz.png",
                           "sbResources/tgpj/jinbixuanzhuan.png", "sbResources/sisterScissorhands/sisterScissorhands.png",
                           "sbResources/sisterSmile/jiejiedese.png", "sbResources/sisterVictort/sisterVictory.png",
                           "sbResources/SisterCry/jiejieku.png", "sbResources/SisterSad/jiejielei.png",
                           "sbResources/gateOpen/gateOpen.png"}},
        {"world map", joined({
            {"blocks/beginAndEndClose.png", "blocks/missionClose.png", "blocks/littlemissionClose.png",
             "blocks/themeClose.png", "blocks/locked.png", "blocks/missionHideIcon.png", "blocks/dorrKey.png",
             "blocks/star1.png", "blocks/star2.png", "blocks/star3.png", "blocks/numBackGround.png",
             "blocks/numBackGroundExt.png", "blocks/numBackGroundBtn.png", "blocks/player.png",
             "blocks/miwu_01.png", "blocks/miwu_02.png", "blocks/miwu_03.png", "blocks/grass/1ceng_01.png",
             "blocks/guideBoard.png", "blocks/guideBoardFinal.png", "blocks/shuichi.png",
             "blocks/little_map_tiao.png", "blocks/specialTitle.png", "blocks/line.png"},
            {"blocks/cloud/2.png", "blocks/cloud/3.png", "blocks/cloud/4.png", "blocks/cloud/5.png",
             "blocks/cloud/zhong.png", "blocks/cloud/da.png", "blocks/cloud/xiao.png"},
            numbered("blocks/mountain/back_mountain_", 1, 5, ".png"),
            {"blocks/Bgs/theme1/01_05.png", "blocks/Bgs/theme1/01_03.png", "blocks/Bgs/theme2/2_03.png",
             "blocks/Bgs/theme2/2_02.png", "blocks/Bgs/theme3/3_04.png", "blocks/Bgs/theme3/3_03.png",
             "blocks/Bgs/theme4/4_04.png", "blocks/Bgs/theme4/4_02.png", "blocks/Bgs/theme5/5_05.png",
             "blocks/Bgs/theme5/5_03.png", "blocks/Bgs/theme6/6_02.png", "blocks/Bgs/theme7/7_05.png",
             "blocks/Bgs/theme7/7_04.png", "blocks/Bgs/theme7/7_02.png", "blocks/Bgs/theme8/8_04.png",
             "blocks/Bgs/theme8/8_02.png", "blocks/Bgs/theme9/9_05.png", "blocks/Bgs/theme9/9_03.png",
             "blocks/Bgs/theme10/10_07.png", "blocks/Bgs/theme10/10_05.png", "blocks/Bgs/theme11/11_04.png",
             "blocks/Bgs/theme11/11_02.png", "blocks/Bgs/theme12/12_04.png", "blocks/Bgs/theme12/12_02.png",
             "blocks/Bgs/theme13/13_06.png", "blocks/Bgs/theme13/13_03.png", "blocks/Bgs/theme14/14_06.png",
             "blocks/Bgs/theme14/14_03.png", "blocks/Bgs/theme15/15_02.png", "blocks/Bgs/theme16/16.png",
             "blocks/Bgs/theme17/17.png", "blocks/Bgs/theme18/18_06.png", "blocks/Bgs/theme18/18_04.png",
             "blocks/Bgs/theme18/18_01.png", "blocks/Bgs/theme19/19_06.png", "blocks/Bgs/theme19/19_03.png",
             "blocks/Bgs/theme20/20_02.png", "blocks/Bgs/theme20/1.png", "blocks/Bgs/theme20/sun.png"},
            numbered("blocks/Bgs/theme20/", 2, 10, ".png")})},
        {"world map stations", joined({
            numbered("blocks/beginAndEnd", 1, 3, ".png"), numbered("blocks/missionOpen", 1, 3, ".png"),
            numbered("blocks/littlemissionOpen", 1, 3, ".png"), numbered("blocks/missionGift_", 1, 3, ".png"),
            numbered("blocks/traffic", 1, 3, ".png"), numbered("blocks/trafficPass", 1, 3, ".png"),
            numbered("blocks/trafficTool", 1, 3, ".png"), numbered("blocks/theme", 1, 3, ".png"),
            numbered("blocks/hideCloseDoor", 1, 4, ".png"), numbered("blocks/hideOpenDoor", 1, 4, ".png"),
            numbered("blocks/hideConstruction", 0, 5, ".png"), numbered("blocks/bg", 1, 20, ".png")})},
    };
    return groups;
}

// Pairs a sprite sheet with the frames that must be in it. checkSheets looks for the frame names,
// with their ending, as keys in the plist, and finds the page picture from the sheet itself, so
// page pictures need no entry here.
const std::vector<std::pair<std::string, std::vector<std::string>>>& sheetFrames() {
    // An empty frame list is still a demand: the sheet must exist and name a page picture that
    // exists. For kick_egg_pic.plist the list holds 6 named frames and kick_light_1 to
    // kick_light_32, 38 in total. Frame names are independent of picture files, so
    // jindanguangxian_1.png can be a frame here and a separate file in pictureGroups().
    static const std::vector<std::pair<std::string, std::vector<std::string>>> sheets = {
        {"nm.plist", numbered("nm_", 0, 9, ".png")},
        {"jiejieAction.plist", {"zoupao1.png"}},
        {"kick_egg_pic.plist", joined({{"kick_egg.png", "kick_egg_oneF.png", "kick_egg_twoF.png", "kick_shadow.png",
                                        "jindanguangxian_1.png", "jindanguangxian_2.png"},
                                       numbered("kick_light_", 1, 32, ".png")})},
        {"sbResources/DDT_lihua/lihuaziyuan.plist", {}},
        // Dropped by the lives dialog, the shop and the traffic path when they close.
        {"sbResources/diaoping/tilitaoxin.plist", {}},
        {"sbResources/jinbi/jinbi.plist", {}},
        {"sbResources/TrafficUnlock/trafficUnlock.plist", {}},
    };
    return sheets;
}

// Describes how the game uses each scene, because checkScenes applies different demands to each
// use. A scene left out of this list gets little testing: if it has a row in the sbi table,
// checkScenes confirms that the file exists, but does not look at its contents or length.
const std::vector<SceneUse>& sceneUses() {
    static const std::vector<SceneUse> uses = [] {
        // The braces below fill SceneUse by position: the path, then the flags for call-back,
        // restart, dialog, loop and hidden end. Values left out at the end take the struct's
        // defaults. A new member in the middle of the struct would shift the meaning of these
        // lists without a compile error, as the flags share one type.
        std::vector<SceneUse> u;
        // For scenes whose end triggers a call-back. The sbi table must give them a length above 0
        // frames, since the call-back's timing depends on it.
        auto cb = [&](const std::string& p) { u.push_back({p, true, false, false}); };
        // Sets no flag, which leaves the basic demands: the file exists, is JSON with a root node,
        // uses no node class of its own, and agrees with the sbi length where both give one.
        auto plain = [&](const std::string& p) { u.push_back({p, false, false, false}); };
        // A scene started again when it ends. It carries the call-back flag too, so without an sbi
        // row it fails two tests: the length is not above 0, and it is below 3 frames.
        auto restart = [&](const std::string& p) { u.push_back({p, true, true, false}); };
        // For scenes that stay on screen with nothing to start them again. The file's own timeline
        // must have loop set to true; no sbi length is demanded, though one that is given must
        // still match.
        auto loop = [&](const std::string& p) { u.push_back({p, false, false, false, true}); };
        // For scenes that play once and are not removed afterwards. Their last keys must leave
        // nothing to see, which endsInvisible works out from the visible and opacity tracks.
        auto oneShot = [&](const std::string& p) { u.push_back({p, false, false, false, false, true}); };
        // round
        for (const char* p : {"Effect/pageTurningxingxing.sbi", "findSomething.sbi", "lianji.sbi",
                              "Effect/gold/goldCoins2.sbi", "Effect/leifeng/leifeng.sbi", "Effect/fire/flameEffects.sbi",
                              "Effect/U235/atomicBomb.sbi", "Effect/universal/universalGlue.sbi", "darkClouds.sbi",
                              "darkClouds2.sbi", "Effect/huanggua/cucumber.sbi", "Effect/jiecao/jiecao.sbi", "smoke.sbi",
                              "broom.sbi", "Effect/lieping/crackedScreen.sbi", "Effect/Sunflower/mum.sbi",
                              "Effect/Sunflower/mum2.sbi"})
            cb(p);
        for (const char* p : {"Effect/TimeFly/timeMachine.sbi", "shaobaanniu.sbi"}) oneShot(p);
        for (const char* p : {"Effect/eye/sharpEyes.sbi", "MapGuide/hands.sbi", "mapEffects/dianzhui/huaban.sbi",
                              "mapEffects/dianzhui/xiaYu.sbi", "mapEffects/dianzhui/haidishijie.sbi",
                              "mapEffects/dianzhui/xiaxue.sbi", "mapEffects/dianzhui/fengsha_youxi.sbi"})
            loop(p);
        for (const char* p : {"mapEffects/dianzhui/fengsha_yezi_0.sbi", "mapEffects/dianzhui/fengsha_yezi_1.sbi",
                              "mapEffects/dianzhui/fengsha_fengsha0.sbi", "mapEffects/dianzhui/fengsha_fengsha1.sbi"})
            restart(p);
        // result and other dialogs
        u.push_back({"ReceiveRewardsDialog.sbi", false, false, true});
        for (const char* p : {"tgpj/tgpj1.sbi", "tgpj/tgpj2.sbi", "tgpj/tgpj3.sbi", "taoxinposui.sbi",
                              "faxianguanka.sbi", "faxianguanka2.sbi", "mapEffects/newTheme/scratchCard.sbi"})
            plain(p);
        for (const char* p : {"Retgirl/sisterScissorhands.sbi", "Retgirl/sisterSmile.sbi", "Retgirl/sisterVictort.sbi",
                              "Retgirl/sisterScissorhands2.sbi", "Retgirl/sisterSmile2.sbi", "Retgirl/sisterVictort2.sbi",
                              "Retgirl/SisterCry.sbi", "Retgirl/SisterSad.sbi", "Retgirl/SisterCry2.sbi",
                              "Retgirl/SisterSad2.sbi", "diaoping.sbi"})
            loop(p);
        cb("TrafficUnlock.sbi");
        // Starts at 2 and runs to 20, so 19 files are asked for and DDTpenhua1 is not among them.
        for (int t = 2; t <= 20; ++t) plain("mapEffects/newTheme/DDTpenhua" + std::to_string(t) + ".sbi");
        // first-level tutorial
        loop("GuideScene/MainScene.sbi");
        cb("GuideScene/diyiguantexiao.sbi");
        // world map
        for (const char* p : {"gateOpen.sbi", "mapEffects/rewardLock/shangsuo.sbi", "MapGuide/pageTurning2.sbi",
                              "shalou.sbi"})
            cb(p);
        // Gives two scenes per number, eight in total. The range matches the four closed and four
        // open door pictures that checkMapPictures asks for, so a fifth kind of door means raising
        // the limit in both places, and in the door runs of pictureGroups().
        for (int d = 1; d <= 4; ++d) {
            cb("mapEffects/hideMission/mapConceal" + std::to_string(d) + ".sbi");
            cb("mapEffects/hideMission/doorThere" + std::to_string(d) + ".sbi");
        }
        for (const char* p : {"mapEffects/mapIconCircle/mapIconWin.sbi", "mapEffects/mapIconCircle/mapIconWin1.sbi",
                              "mapEffects/mapIconCircle/mapIconWin3.sbi", "mapEffects/mapIconCircle/mapIconWin4.sbi",
                              "Effect/mapIcon/yaoshi.sbi", "Effect/mapIcon/ditutaoxinanniu.sbi", "Effect/mapIcon/jinbi.sbi",
                              "mapEffects/dianzhui/motianlun.sbi", "mapEffects/dianzhui/hudie.sbi",
                              "mapEffects/dianzhui/hudie2.sbi", "mapEffects/dianzhui/qizi.sbi",
                              "mapEffects/dianzhui/pugongying.sbi", "mapEffects/dianzhui/reqiqiupiao.sbi",
                              "mapEffects/dianzhui/penquan.sbi", "mapEffects/dianzhui/fengche.sbi",
                              "mapEffects/dianzhui/haiou.sbi"})
            loop(p);
        for (const char* p : {"mapEffects/mapStars/mapEvaluation1.sbi", "mapEffects/mapStars/mapEvaluation2.sbi",
                              "mapEffects/mapStars/mapEvaluation3.sbi", "MapGuide/pageTurning.sbi"})
            plain(p);
        for (const char* p : {"mapEffects/dianzhui/DDT_lihua_ZUO.sbi", "mapEffects/dianzhui/DDT_lihua_ZHONG.sbi",
                              "mapEffects/dianzhui/DDT_lihua_YOU.sbi", "mapEffects/dianzhui/reqiqiubaozha.sbi",
                              "jinhuasijian.sbi"})
            oneShot(p);
        // front end, reward games, battle
        for (const char* p : {"StartMenuScene/jiejie_kan_01.sbi", "StartMenuScene/jiejie_kan_02.sbi",
                              "StartMenuScene/jiejeizhao.sbi", "StartMenuScene/jiejei_tanqi.sbi", "netBattle/shixulie.sbi",
                              "netBattle/shixulie2.sbi"})
            cb(p);
        for (const char* p : {"StartMenuScene/kaishijiemianqizi.sbi", "loadingniu.sbi", "loadingjuhua.sbi"}) loop(p);
        for (const char* p : {"StartMenuScene/jiecaoFrames.sbi", "eggsui.sbi", "scratchCard.sbi"}) plain(p);
        // The helper lambdas hold a reference to u, so they are of use only until this return. The
        // finished vector becomes the static list, and pointers to its elements are valid from
        // then on because nothing adds to it later.
        return u;
    }();
    return uses;
}

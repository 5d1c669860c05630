#!/usr/bin/python3
"""Writes ini/lang.zh.kv, ini/lang.en.kv, ini/config_all.kv and db/sbi.table."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import CONTENT, write_kv, write_table  # noqa: E402
from scenes import SCENES  # noqa: E402
import english  # noqa: E402
import gap_texts  # noqa: E402
from gen_levels import THEME_NAMES  # noqa: E402

MAX_GOLD = 990000

# Reward words: what a gift, a random gift, a chest or a mini-game can hand out.
GIFTS = {
    "gold": ("金币", "金币可以在关卡里购买道具，也能打开礼物关卡。"),
    "key": ("钥匙", "钥匙用来打开地图上的隐藏关卡。"),
    "life": ("体力", "每次闯关失败会消耗一点体力，体力会随时间恢复。"),
    "atom": ("原子弹", "原子弹能炸掉整屏干扰物，只留下要找的东西。"),
    "leifeng": ("雷锋", "雷锋会帮你一下子找完当前的一个目标。"),
}

TEXTS = [
    # level titles and conditions
    ("Common_Title_Hidden", "隐藏关卡"),
    ("Common_Title_JiaoTong", "安检站"),
    ("Common_Level", "第#level#关"),
    ("LoseMainCondition1", "在#num1#秒内找到#num2#个目标"),
    ("LoseMainCondition2", "在#num1#秒内答对#num2#个数字"),
    ("LoseMainCondition3", "在#num1#秒内拦下#num2#件违禁品"),
    ("pc_right_in_seconds", "每次找到的间隔不超过#num#秒"),
    ("pc_right_in_seconds_numbermode", "每次答对的间隔不超过#num#秒"),
    ("pc_right_times_in_seconds", "#num2#秒内连续找到#num#个"),
    ("pc_use_daoju", "至少使用#num#次道具"),
    ("pc_error_less", "点错不能超过#num#次"),
    # round, bars and hints
    ("securitything", "违禁品"),
    ("Common_Multiply", "×"),
    ("right_number", "答对"),
    ("right_number_answer", "个数字就过关"),
    ("pushkelo", "到头啦"),
    ("misssecurity", "违禁品溜过去了！"),
    ("Common_Gold", "金"),
    ("battle_limit_eye", "用完了"),
    ("findthings", "限时"),
    ("findthings_numbermode", "限时"),
    ("second", "秒"),
    ("findInSecond", "秒找"),
    ("ge", "个"),
    ("useprop", "用道具"),
    ("findwrtong", "可错"),
    ("shensu", "神速"),
    # map
    ("Common_Full", "已满"),
    # result dialogs
    ("PassEvaluationDialog_Time", "剩余时间：　　　秒"),
    ("Common_NextLevelBtn", "下一关"),
    ("Common_OkBtn", "确定"),
    ("FaultEvaluationDialog_Title", "闯关失败"),
    ("FaultEvaluationDialog_RemainLifeTTF", "剩余体力：#num#"),
    ("Common_AgainBtn", "再来一次"),
    ("GameOverDialog_Info", "恭喜通关！新关卡敬请期待。"),
    # lives dialog
    ("LifeUpingDialog_UpingTitleTTF", "体力恢复中"),
    ("LifeUpingDialog_FillTitleTTF", "体力已满"),
    ("LifeUpingDialog_NoneTitleTTF", "体力用完了"),
    ("LifeUpingDialog_AddLifeButton", "补满体力"),
    # shop and gold cap
    ("ShopDialog_TitleTTF", "金币不够啦"),
    ("ShopDialog_BuyGold", "购买金币"),
    ("ShopDialog_GoldTitle", "#num#金币"),
    ("Common_Sale", "原价"),
    ("Common_RMB", "￥"),
    # under a paid button when the host declines or fails the payment
    ("Common_PayDeclined", "支付没有成功，没有扣款"),
    ("MessageBoxDialog_TitleTTF", "提示"),
    ("MessageBoxDialog_Info1TTF", "金币太多，装不下了"),
    ("MessageBoxDialog_Info2TTF", "金币最多只能有#MaxGold#万"),
    ("Common_GoOnBtn", "继续"),
    ("Common_CancelBtn", "取消"),
    # level entry, unlock, traffic, boxes
    ("GamePausedDialog_PassCondition", "过关条件"),
    ("AwardLevelUnlockDialog_HideLevelTitle", "隐藏关卡"),
    ("AwardLevelUnlockDialog_FindTTF", "到达#site#后开启"),
    ("AwardLevelUnlockDialog_FindAwardDascTTF", "通关可得丰厚奖励"),
    ("AwardLevelUnlockDialog_GiftLevelTitle", "礼物关卡"),
    ("AwardLevelUnlockDialog_UnClockTTF", "解锁关卡"),
    ("AwardLevelUnlockDialog_UnClockZGTTF", "最高可得"),
    ("AwardLevelUnlockDialog_AwardDasc", "通关奖励"),
    ("Common_ComeIn", "进入"),
    ("cang", "藏"),
    ("diaosi", "路人"),
    ("FindHiddenMissionBox_TitleTTF", "发现隐藏关卡"),
    # The next five carry child labels centred at fixed shares of their width
    # (46.5 % and 84 %; 29.5 % and 70 %; 38 %; 30 % and 70 %; 23 %): the
    # full-width spaces leave the room for them.
    ("FindHiddenMissionBox_InfoTTF1", "恭喜！你在这片　　　　　里找到　　　　！"),
    ("FindHiddenMissionBox_HiddenMission", "隐藏关"),
    ("FindHiddenMissionBox_InfoTTF2", "通关　　　　可获得　　　奖励"),
    ("FindHiddenMissionBox_InfoTTF3", "只有不到　　　的玩家到过这里"),
    ("Common_GoodBtn", "好的"),
    ("NewThemeOpenBox_TitleTTF", "新地图开启"),
    ("NewThemeOpenBox_InfoTTF1", "来到　　　　　新物品　　　个等你"),
    ("NewThemeOpenBox_InfoTTF2", "难度　　　提升，奖励也更多啦！"),
    ("Common_jcBtn", "出发"),
    ("TrafficIndexDialog_i_go", "安检全部通过，出发吧！"),
    ("TrafficIndexDialog_i_need", "需要一张"),
    ("TrafficIndexDialog_one_ticket", "才能出发"),
    ("TrafficIndexDialog_btn_buy", "买票"),
    ("TrafficIndexDialog_btn_go", "出发"),
    ("TrafficIndexDialog_tips_1", "每个车站都要通过安检，拦下行李里的违禁品。"),
    ("TrafficIndexDialog_tips_2", "通过所有安检站，就能坐车去下一个地方。"),
    ("TrafficIndexDialog_jindu_title", "安检进度"),
    ("TrafficIndexDialog_btn_start", "开始"),
    ("TrafficIndexDialog_task", "任务："),
    ("TrafficIndexDialog_task_1", "初次安检"),
    ("TrafficIndexDialog_task_2", "快速通道"),
    ("TrafficIndexDialog_task_3", "高峰时段"),
    ("TrafficIndexDialog_task_4", "行李加速"),
    ("TrafficIndexDialog_task_5", "严格检查"),
    ("TrafficIndexDialog_task_6", "最后一关"),
    # the first-visit book page: what the map is and how to go on
    ("MapGuide_PageTitle", "世界地图"),
    ("MapGuide_PageLeft", "每个圆圈是一关。沿着小路一关一关往前走，点一下关卡就开始找东西。"),
    ("MapGuide_PageRight", "过关得到星星和金币，下一关就会打开。攒够钥匙，还能打开隐藏的门。"),
    ("MapGuide_TapToTurn", "点左边翻页"),
    # the magnifier box's title: about an item, or about a kind of level
    ("IntroduceBoxDialog_ItemTitle", "道具说明"),
    ("IntroduceBoxDialog_ModeTitle", "玩法说明"),
    ("IntroduceBoxDialog_InfoTTF_0", "原子弹：炸掉一屏里所有不是目标的东西。"),
    ("IntroduceBoxDialog_InfoTTF_1", "雷锋：立刻帮你找完一个目标。"),
    ("IntroduceBoxDialog_InfoTTF_2", "找出画面里所有要求的物品"),
    ("IntroduceBoxDialog_InfoTTF_3", "找出能凑成等式的数字"),
    ("IntroduceBoxDialog_InfoTTF_4", "看轮廓，找出要求的物品"),
    ("IntroduceBoxDialog_InfoTTF_5", "点住行李里的违禁品"),
    # other dialogs
    ("GamePausedDialog_Title", "游戏暂停"),
    ("Common_EndGameBtn", "结束"),
    ("Common_ContinueGameBtn", "继续"),
    ("ReceiveRewardsSceneDialog_Title", "获得奖励"),
    ("ReceiveRewardsSceneDialog_NoEnoughTTF", "#goods#已达上限，多余的没有收下"),
    # reward games
    ("zajindan", "砸金蛋"),
    ("hitEgg", "点一个金蛋，砸开看看里面有什么"),
    ("boduyaoyaole", "摇一摇"),
    ("shakeyourphone", "摇手柄，或按住鼠标快速来回晃，或按S键"),
    ("guaguaka", "刮刮卡"),
    ("guaguale", "用手指刮开涂层"),
    ("mofaball", "魔法球"),
    ("needMoney", "用手指快速划过魔法球"),
    # loading, tutorial, reset
    ("firstguaidapple", "找到苹果"),
    ("oneapple", "一个苹果"),
    ("btn_reset", "重新开始"),
    # the settings panel of the gear menu
    ("Settings_Title", "设置"),
    ("Settings_Music", "音乐"),
    ("Settings_Effects", "音效"),
    ("Settings_Calm", "平静画面"),
    ("Settings_CalmHint", "不震动、不闪屏、不裂屏"),
    ("Settings_On", "开"),
    ("Settings_Off", "关"),
    # about page: the version and the content's sources and licences (content/CREDITS.md)
    ("about_version", "版本 #version#"),
    ("about_credits_title", "素材来源"),
    ("about_credits_1", "图片：取自 Noto Color Emoji（Google）的图形，SIL Open Font License 1.1"),
    ("about_credits_2", "字体：Noto Sans CJK（Google、Adobe）的子集，SIL Open Font License 1.1"),
    ("about_credits_3", "音乐音色：FluidR3 General MIDI 音色库（Frank Wen），MIT 许可证"),
    ("about_credits_4", "关卡、文字、旋律、音效、图画和场景文件由 Sharp Eyes 工作室原创"),
]

LOADING_TIPS = [
    "第一次来？跟着提示，找到要求的东西就过关！",
    "找得越快，连击越多，金币也越多。",
    "点错会扣掉8秒，看准再点哦。",
    "时钟图片能加时间，看见了别放过。",
    "金币图片点一下就能收进口袋。",
    "着火了？火焰会烧掉附近的干扰物。",
    "原子弹会清空一屏，只留下目标。",
    "雷锋图片能帮你完成一个目标。",
    "被胶水粘住时，扫帚能把它扫掉。",
    "乌云挡住视线？用扫帚扫一扫。",
    "宝箱里可能藏着钥匙，也可能是捣蛋鬼。",
    "眼睛道具会指出一个目标的位置。",
    "时间不够时，买一次加时吧。",
    "钥匙能打开地图上的隐藏关卡。",
    "礼物关卡里有砸金蛋、刮刮卡等小游戏。",
    "通关时剩余时间越多，星星越多。",
    "体力用完了？等一会儿就会恢复。",
    "数字关卡要找出能凑成等式的数字。",
    "线条关卡要凭轮廓认出东西。",
    "安检站要拦下行李里的违禁品。",
    "拖动画面可以看到更多的东西。",
]

# The story page of each theme: where the player travels next (keys story_1 … story_20).
STORY_LINES = [
    "背上小书包出发啦，第一站就是阳光小镇！",
    "坐上拖拉机，突突突开进了快乐农场。",
    "顺着甜甜的香味，找到了森林里的糖果屋。",
    "穿过开满鲜花的小路，走进了春日花园。",
    "踩着软软的沙滩，来到了蓝蓝的海边。",
    "秋风吹落金黄的叶子，前面就是秋叶林。",
    "买好门票，和小动物们在动物园见面啦。",
    "闻着香喷喷的味道，逛进了热闹的美食街。",
    "叮叮咚咚，音乐厅里的演奏会就要开始了。",
    "换上运动鞋，一口气跑进了大大的运动场。",
    "推开玩具店的门，满屋子都是好玩的。",
    "撑起小雨伞，在雨季里踩着水坑往前走。",
    "坐上小潜艇，潜进了神秘的海底。",
    "乘着火箭飞上天，来到了闪闪发亮的太空。",
    "走过长长的吊桥，进入了古老的城堡。",
    "摩天轮转呀转，欢乐的游乐园到了！",
    "裹紧围巾，一步一步爬上了白白的雪山。",
    "骑着骆驼，穿过一望无际的沙漠。",
    "吱呀一声推开门，魔法屋里藏着好多秘密。",
    "最后一站，躺在草地上数一数星空里的星星。",
]


# Texts beyond the design's: the desktop host's own boxes, the gear menu's
# labels and settings, a prize's caption. The English is in english.py.
MORE_TEXTS = [
    ("host_pay_item", "购买物品 #code#，价格￥#price#？"),
    ("host_pay_gold", "购买#num#金币，价格￥#price#？"),
    ("host_pay_lives", "补满体力，价格￥#price#？"),
    ("host_pay_ticket", "购买车票，价格￥#price#？"),
    ("host_pay_yes", "购买"),
    ("host_pay_no", "取消"),
    ("host_exit_question", "结束游戏？"),
    ("host_exit_yes", "结束"),
    ("host_exit_no", "继续"),
    ("host_unsaved", "本次游戏的进度不会被保留"),
    ("host_unsaved_go_on", "继续"),
    ("host_unsaved_quit", "结束"),
    ("host_searching", "正在找对手……"),
    ("host_search_cancel", "取消"),
    ("host_offer", "暂时没有找到对手。|跟电脑玩一场？"),
    ("host_offer_yes", "好"),
    ("host_offer_no", "再等等"),
    ("host_result_won", "你赢了！"),
    ("host_result_lost", "对手赢了"),
    ("host_result_draw", "平局"),
    ("host_result_you", "你"),
    ("host_result_time_left", "剩余时间"),
    ("host_result_ok", "好"),
    ("host_result_computer", "电脑"),
    ("gear_music", "音乐"),
    ("gear_about", "关于"),
    ("gear_reset", "重来"),
    ("gear_settings", "设置"),
    ("Settings_Language", "语言"),
    ("Settings_LangSystem", "跟随系统"),
    ("Settings_LangZh", "中文"),
    ("Settings_LangEn", "English"),
    ("Settings_LangNextScreen", "下一个画面起生效"),
    ("prize_caption", "#num#个#goods#"),
    ("find_count", "#name#×#num#"),
]


def lang_pairs():
    pairs = list(TEXTS) + MORE_TEXTS
    pairs += [(f"story_{n}", line) for n, line in enumerate(STORY_LINES, start=1)]
    pairs += [(f"loadingtips{n}", tip) for n, tip in enumerate(LOADING_TIPS)]
    for word, (name, tips) in GIFTS.items():
        pairs.append((word, name))
        pairs.append((f"getgift_{word}", f"获得{name}×#num#"))
        pairs.append((f"ReceiveRewardsSceneDialog_{word}_Tips", tips))
    return pairs


def english_gap_texts():
    """The English labels with values drawn over them, spaced for their values."""
    texts = {}
    for key, (size, segments, values) in english.GAP_TEXTS.items():
        gaps = []
        for share, shown in values:
            widest = 0.0
            for value in shown:
                if isinstance(value, (int, float)):
                    widest = max(widest, value)
                    continue
                words, at = value
                names = [english.WORDS[n] for n in THEME_NAMES] if words == english.THEME_VALUE else [words]
                widest = max(widest, max(gap_texts._width(n, at) for n in names))
            gaps.append((share, widest))
        texts[key] = gap_texts.spaced(size, segments, gaps)
        problems = gap_texts.check(texts[key], size, gaps)
        if problems:
            raise SystemExit(f"english: {key}: " + "; ".join(problems))
    return texts


def english_pairs():
    """lang.en.kv: the same keys in the same order, then the names and words."""
    en = dict(english.TEXTS)
    en.update(english.HOST_TEXTS)
    en["prize_caption"] = "#goods# ×#num#"
    en["find_count"] = "Find #num# #name#"
    en.update(english_gap_texts())
    en.update({f"story_{n}": line for n, line in enumerate(english.STORY_LINES, start=1)})
    en.update({f"loadingtips{n}": tip for n, tip in enumerate(english.LOADING_TIPS)})
    for word, (name, tips) in english.GIFTS.items():
        en[word] = name
        en[f"getgift_{word}"] = english.GIFT_LINES[word]
        en[f"ReceiveRewardsSceneDialog_{word}_Tips"] = tips
    pairs = []
    for key, _ in lang_pairs():
        if key not in en:
            raise SystemExit(f"english.py: no English for {key}")
        pairs.append((key, en[key]))
    pairs += [(f"name.{zh}", forms) for zh, forms in english.NAMES.items()]
    pairs += [(f"words.{zh}", words) for zh, words in english.WORDS.items()]
    return pairs


def main():
    write_kv(os.path.join(CONTENT, "ini", "lang.zh.kv"), lang_pairs())
    write_kv(os.path.join(CONTENT, "ini", "lang.en.kv"), english_pairs())
    write_kv(os.path.join(CONTENT, "ini", "config_all.kv"), [("max_gold", str(MAX_GOLD))])
    write_table(os.path.join(CONTENT, "db", "sbi.table"), ["id", "frames"],
                [{"id": path, "frames": frames} for path, (frames, _, _) in sorted(SCENES.items())])
    print(f"texts: {len(lang_pairs())} keys, {len(SCENES)} scene lengths")


if __name__ == "__main__":
    main()

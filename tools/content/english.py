"""The game's English: every text of lang.zh.kv under the same key, the
loading tips, the story pages, the reward words, and the English form of
every name the tables keep in Chinese ("singular|plural", or one form for
both), written for players, not word for word.

gen_texts.py writes them to ini/lang.en.kv; the picture generators draw
their English pictures from PICTURE_WORDS.
"""

TEXTS = {
    # level titles and conditions
    "Common_Title_Hidden": "Hidden Level",
    "Common_Title_JiaoTong": "Checkpoint",
    "Common_Level": "Level #level#",
    "LoseMainCondition1": "Find #num2# things in #num1# s",
    "LoseMainCondition2": "Get #num2# numbers in #num1# s",
    "LoseMainCondition3": "Stop #num2# banned items in #num1# s",
    "pc_right_in_seconds": "Each find within #num# s",
    "pc_right_in_seconds_numbermode": "Each answer within #num# s",
    "pc_right_times_in_seconds": "#num# finds in a row in #num2# s",
    "pc_use_daoju": "Use items #num# times or more",
    "pc_error_less": "At most #num# wrong taps",
    # round, bars and hints
    "securitything": "Banned items",
    "Common_Multiply": "×",
    "right_number": "Answer ",
    "right_number_answer": " numbers to win",
    "pushkelo": "The end!",
    "misssecurity": "A banned item slipped by!",
    "Common_Gold": "G",
    "battle_limit_eye": "All used",
    "findthings": "Time",
    "findthings_numbermode": "Time",
    "second": "s",
    "findInSecond": "s: find",
    "ge": "",
    "useprop": "Use items",
    "findwrtong": "Misses",
    "shensu": "Speedy",
    # map
    "Common_Full": "Full",
    # result dialogs
    "Common_NextLevelBtn": "Next",
    "Common_OkBtn": "OK",
    "FaultEvaluationDialog_Title": "Level Failed",
    "FaultEvaluationDialog_RemainLifeTTF": "Lives left: #num#",
    "Common_AgainBtn": "Retry",
    "GameOverDialog_Info": "You beat every level! More are on the way.",
    # lives dialog
    "LifeUpingDialog_UpingTitleTTF": "Lives refilling",
    "LifeUpingDialog_FillTitleTTF": "Lives full",
    "LifeUpingDialog_NoneTitleTTF": "Out of lives",
    "LifeUpingDialog_AddLifeButton": "Refill",
    # shop and gold cap
    "ShopDialog_TitleTTF": "Need more gold?",
    "ShopDialog_BuyGold": "Buy gold",
    "ShopDialog_GoldTitle": "#num# gold",
    "Common_Sale": "Was ",
    "Common_RMB": "¥",
    "MessageBoxDialog_TitleTTF": "Note",
    "MessageBoxDialog_Info1TTF": "Your purse is full!",
    "MessageBoxDialog_Info2TTF": "You can hold up to #MaxGold#0k gold",
    "Common_GoOnBtn": "Go on",
    "Common_CancelBtn": "Cancel",
    # level entry, unlock, traffic, boxes
    "GamePausedDialog_PassCondition": "To pass",
    "AwardLevelUnlockDialog_HideLevelTitle": "Hidden Level",
    "AwardLevelUnlockDialog_FindTTF": "Opens when you reach #site#",
    "AwardLevelUnlockDialog_FindAwardDascTTF": "Big rewards for passing",
    "AwardLevelUnlockDialog_GiftLevelTitle": "Gift Level",
    "AwardLevelUnlockDialog_UnClockTTF": "Unlock",
    "AwardLevelUnlockDialog_UnClockZGTTF": "Win up to",
    "AwardLevelUnlockDialog_AwardDasc": "Rewards",
    "Common_ComeIn": "Enter",
    "cang": "?",
    "diaosi": "Visitor",
    "FindHiddenMissionBox_TitleTTF": "Hidden Level Found",
    "FindHiddenMissionBox_HiddenMission": "hidden level",
    "Common_GoodBtn": "OK",
    "NewThemeOpenBox_TitleTTF": "New Area Open",
    "Common_jcBtn": "Go",
    "TrafficIndexDialog_i_go": "All checks passed. Let's go!",
    "TrafficIndexDialog_i_need": "You need a ",
    "TrafficIndexDialog_one_ticket": " to go on",
    "TrafficIndexDialog_btn_buy": "Buy",
    "TrafficIndexDialog_btn_go": "Go",
    "TrafficIndexDialog_tips_1": "Every station has a check: stop the banned items in the bags.",
    "TrafficIndexDialog_tips_2": "Pass every check to ride on to the next place.",
    "TrafficIndexDialog_jindu_title": "Checks done",
    "TrafficIndexDialog_btn_start": "Start",
    "TrafficIndexDialog_task": "Task: ",
    "TrafficIndexDialog_task_1": "First check",
    "TrafficIndexDialog_task_2": "Fast lane",
    "TrafficIndexDialog_task_3": "Rush hour",
    "TrafficIndexDialog_task_4": "Speedy bags",
    "TrafficIndexDialog_task_5": "Strict check",
    "TrafficIndexDialog_task_6": "Last check",
    "IntroduceBoxDialog_InfoTTF_0": "Atom bomb: blasts away everything on screen that isn't a target.",
    "IntroduceBoxDialog_InfoTTF_1": "Lei Feng: finishes one target for you, right away.",
    "IntroduceBoxDialog_InfoTTF_2": "Find all the things asked for",
    "IntroduceBoxDialog_InfoTTF_3": "Find numbers that make the sum",
    "IntroduceBoxDialog_InfoTTF_4": "Spot the things by their outline",
    "IntroduceBoxDialog_InfoTTF_5": "Tap the banned items in the bags",
    # other dialogs
    "GamePausedDialog_Title": "Paused",
    "Common_EndGameBtn": "Quit",
    "Common_ContinueGameBtn": "Resume",
    "ReceiveRewardsSceneDialog_Title": "Reward!",
    "ReceiveRewardsSceneDialog_NoEnoughTTF": "#goods# is at its limit; the extra was left behind",
    # reward games
    "zajindan": "Golden Egg",
    "hitEgg": "Tap an egg to crack it open",
    "boduyaoyaole": "Shake It",
    "shakeyourphone": "Shake the pad, wiggle the mouse or press S",
    "guaguaka": "Scratch Card",
    "guaguale": "Scratch off the cover",
    "mofaball": "Magic Ball",
    "needMoney": "Swipe across the magic ball, fast",
    # loading, tutorial, reset
    "firstguaidapple": "Find the apple",
    "oneapple": "An apple",
    "btn_reset": "Start Over",
    # about page: the version and the content's sources and licences (content/CREDITS.md)
    "about_version": "Version #version#",
    "about_credits_title": "Credits",
    "about_credits_1": "Pictures: drawn from Noto Color Emoji (Google), SIL Open Font License 1.1",
    "about_credits_2": "Font: a subset of Noto Sans CJK (Google, Adobe), SIL Open Font License 1.1",
    "about_credits_3": "Instrument sounds: FluidR3 General MIDI sound font (Frank Wen), MIT License",
    "about_credits_4": "Levels, texts, tunes, sounds, pictures and scenes: made by Sharp Eyes Studio",
}

LOADING_TIPS = [
    "New here? Follow the hints and find what's asked to pass!",
    "The faster you find, the bigger the combo and the more gold.",
    "A wrong tap costs 8 seconds, so look before you tap.",
    "Clock pictures give you more time. Don't miss them!",
    "Tap a coin picture to pocket its gold.",
    "Fire? The flames burn away the clutter nearby.",
    "The atom bomb clears a whole screen but the targets.",
    "The Lei Feng picture finishes a target for you.",
    "Stuck in glue? Sweep it off with the broom.",
    "Dark clouds in the way? Give them a sweep.",
    "A chest may hold a key, or a little troublemaker.",
    "The eye points to where a target hides.",
    "Running out of time? Buy some extra seconds.",
    "Keys open the hidden levels on the map.",
    "Gift levels hold games like the golden egg and the scratch card.",
    "The more time left when you pass, the more stars.",
    "Out of lives? Wait a little and they come back.",
    "In number levels, find the numbers that make the sum.",
    "In outline levels, tell things apart by their shape.",
    "At a checkpoint, stop the banned items in the bags.",
    "Drag the board to see more things.",
]

# The story page of each theme (keys story_1 … story_20).
STORY_LINES = [
    "Backpack on, off we go! First stop: Sunny Town!",
    "Chug-chug! A tractor ride to Happy Farm.",
    "Follow the sweet smell to the Candy House in the woods.",
    "Down a flowery path into the Spring Garden.",
    "Soft sand underfoot: hello, blue seaside!",
    "Golden leaves fall. The Autumn Woods lie ahead.",
    "Tickets ready! The animals are waiting at the zoo.",
    "Follow your nose down the busy Food Street.",
    "Ding-dong! The concert is about to start.",
    "Sneakers on, race into the big stadium!",
    "Open the toy shop door: fun everywhere!",
    "Umbrella up, splash through the rainy season.",
    "A little submarine dives into the deep sea.",
    "Ride a rocket up to sparkling outer space.",
    "Cross the long bridge into the old castle.",
    "Round and round: the fun fair is here!",
    "Scarf wrapped tight, climb the snowy mountain.",
    "Ride a camel across the endless desert.",
    "Creak... the door opens on a house of magic.",
    "Last stop: lie in the grass and count the stars.",
]

# Reward words: name and what it is for (keys as in lang.zh.kv).
GIFTS = {
    "gold": ("Gold", "Buy items in levels with gold, and open gift levels."),
    "key": ("Key", "Keys open the hidden levels on the map."),
    "life": ("Life", "A failed level costs a life; lives come back over time."),
    "atom": ("Atom bomb", "An atom bomb blasts the clutter off a screen, leaving the targets."),
    "leifeng": ("Lei Feng", "Lei Feng finishes one of your targets at once."),
}
# What a reward dialog says was handed out, by reward word.
GIFT_LINES = {"gold": "Gold +#num#!", "key": "Keys +#num#!", "life": "Lives +#num#!", "atom": "Atom bombs +#num#!",
              "leifeng": "Lei Feng +#num#!"}

# Texts of the desktop host's own boxes and of the gear menu (keys shared with
# the Chinese in gen_texts.py).
HOST_TEXTS = {
    "host_pay_item": "Buy item #code# for ¥#price#?",
    "host_pay_gold": "Buy #num# gold for ¥#price#?",
    "host_pay_lives": "Refill your lives for ¥#price#?",
    "host_pay_ticket": "Buy a ticket for ¥#price#?",
    "host_pay_yes": "Buy",
    "host_pay_no": "Cancel",
    "host_exit_question": "Quit the game?",
    "host_exit_yes": "Quit",
    "host_exit_no": "Play on",
    "host_unsaved": "Progress won't be saved this time",
    "host_unsaved_go_on": "Play on",
    "host_unsaved_quit": "Quit",
    "host_searching": "Looking for an opponent…",
    "host_search_cancel": "Cancel",
    "host_offer": "No opponent yet.|Play the computer instead?",
    "host_offer_yes": "Sure",
    "host_offer_no": "Wait more",
    "host_result_won": "You won!",
    "host_result_lost": "Your opponent won",
    "host_result_draw": "It's a draw",
    "host_result_you": "You",
    "host_result_time_left": "Time left",
    "host_result_ok": "OK",
    "host_result_computer": "Computer",
    "gear_music": "Music",
    "gear_about": "About",
    "gear_reset": "Restart",
    "gear_settings": "Settings",
    # the settings panel
    "Settings_Title": "Settings",
    "Settings_Music": "Music",
    "Settings_Effects": "Sounds",
    "Settings_Calm": "Calm screen",
    "Settings_CalmHint": "No shaking, flashing or cracks",
    "Settings_On": "On",
    "Settings_Off": "Off",
    # a paid button whose payment did not go through
    "Common_PayDeclined": "Payment didn't go through. You weren't charged.",
    # the first-visit book page
    "MapGuide_PageTitle": "World Map",
    "MapGuide_PageLeft": "Each circle is a level. Follow the road one stop at a time; tap a level to start seeking.",
    "MapGuide_PageRight": "Pass a level for stars and gold, and the next one opens. Collect keys to open hidden doors.",
    "MapGuide_TapToTurn": "Tap the left page to turn",
    # the info box's title
    "IntroduceBoxDialog_ItemTitle": "About This Item",
    "IntroduceBoxDialog_ModeTitle": "How to Play",
    "Settings_Language": "Language",
    "Settings_LangSystem": "System",
    "Settings_LangZh": "中文",
    "Settings_LangEn": "English",
    "Settings_LangNextScreen": "Shown from the next screen",
}

# English names of what the tables keep in Chinese: categories, items,
# themes, tickets. "singular|plural"; one form when both are the same.
NAMES = {
    # categories
    "水果": "fruit|fruits", "动物": "animal|animals", "交通": "vehicle|vehicles", "饭菜": "dish|dishes",
    "蔬菜": "vegetable|vegetables", "衣服": "garment|clothes", "体育": "sports item|sports items",
    "音乐": "music item|music items", "鸟儿": "bird|birds", "海洋": "sea thing|sea things",
    "文具": "school supply|school supplies", "工具": "tool|tools", "电器": "gadget|gadgets", "玩具": "toy|toys",
    "甜点": "sweet|sweets", "饮料": "drink|drinks", "植物": "plant|plants", "虫子": "bug|bugs",
    "鞋帽": "shoe or hat|shoes & hats", "家具": "piece of furniture|furniture", "日用品": "household item|household items",
    "天空": "sky thing|sky things", "餐具": "tableware", "太空": "space thing|space things",
    "违禁品": "banned item|banned items",
    # fruit and vegetables
    "苹果": "apple|apples", "梨": "pear|pears", "橘子": "orange|oranges", "柠檬": "lemon|lemons",
    "香蕉": "banana|bananas", "西瓜": "watermelon|watermelons", "葡萄": "grapes", "草莓": "strawberry|strawberries",
    "樱桃": "cherry|cherries", "桃子": "peach|peaches", "芒果": "mango|mangoes", "菠萝": "pineapple|pineapples",
    "椰子": "coconut|coconuts", "猕猴桃": "kiwi|kiwis", "蓝莓": "blueberry|blueberries", "番茄": "tomato|tomatoes",
    "茄子": "eggplant|eggplants", "牛油果": "avocado|avocados", "西兰花": "broccoli", "白菜": "cabbage|cabbages",
    "辣椒": "chili|chilies", "青椒": "green pepper|green peppers", "玉米": "corn cob|corn cobs",
    "胡萝卜": "carrot|carrots", "大蒜": "garlic", "洋葱": "onion|onions", "土豆": "potato|potatoes",
    "红薯": "sweet potato|sweet potatoes", "蘑菇": "mushroom|mushrooms",
    # meals
    "面包": "bread|breads", "奶酪": "cheese|cheeses", "鸡蛋": "egg|eggs", "煎蛋": "fried egg|fried eggs",
    "汉堡": "burger|burgers", "薯条": "fries", "披萨": "pizza|pizzas", "热狗": "hot dog|hot dogs",
    "三明治": "sandwich|sandwiches", "面条": "noodles", "寿司": "sushi", "饭团": "rice ball|rice balls",
    "饺子": "dumpling|dumplings", "鸡腿": "drumstick|drumsticks", "炸虾": "fried shrimp",
    "松饼": "pancakes", "烤串": "skewer|skewers", "火锅": "hot pot|hot pots", "外卖盒": "takeout box|takeout boxes",
    "米饼": "rice cracker|rice crackers", "粽子": "rice dumpling|rice dumplings",
    # sweets and drinks
    "冰淇淋": "ice cream|ice creams", "甜甜圈": "doughnut|doughnuts", "饼干": "cookie|cookies",
    "蛋糕": "cake|cakes", "巧克力": "chocolate|chocolates", "糖果": "candy|candies",
    "棒棒糖": "lollipop|lollipops", "布丁": "pudding|puddings", "派": "pie|pies", "小蛋糕": "cupcake|cupcakes",
    "糖葫芦": "candied fruit|candied fruits", "爆米花": "popcorn", "月饼": "mooncake|mooncakes",
    "刨冰": "shaved ice", "幸运饼": "fortune cookie|fortune cookies",
    "咖啡": "coffee|coffees", "茶": "tea|teas", "牛奶": "milk", "果汁": "juice|juices", "可乐": "soda|sodas",
    "奶茶": "bubble tea|bubble teas",
    # animals
    "小狗": "dog|dogs", "小猫": "cat|cats", "老鼠": "mouse|mice", "兔子": "rabbit|rabbits", "狐狸": "fox|foxes",
    "熊": "bear|bears", "熊猫": "panda|pandas", "考拉": "koala|koalas", "老虎": "tiger|tigers",
    "狮子": "lion|lions", "奶牛": "cow|cows", "小猪": "pig|pigs", "青蛙": "frog|frogs", "猴子": "monkey|monkeys",
    "母鸡": "hen|hens", "企鹅": "penguin|penguins", "马": "horse|horses", "大象": "elephant|elephants",
    "长颈鹿": "giraffe|giraffes", "斑马": "zebra|zebras", "骆驼": "camel|camels", "绵羊": "sheep",
    "乌龟": "turtle|turtles", "蛇": "snake|snakes", "刺猬": "hedgehog|hedgehogs", "仓鼠": "hamster|hamsters",
    "公鸡": "rooster|roosters", "山羊": "goat|goats", "松鼠": "squirrel|squirrels", "海豹": "seal|seals",
    "小鹿": "deer", "河狸": "beaver|beavers", "浣熊": "raccoon|raccoons", "犀牛": "rhino|rhinos",
    "河马": "hippo|hippos", "猩猩": "gorilla|gorillas", "鳄鱼": "crocodile|crocodiles",
    "袋鼠": "kangaroo|kangaroos", "树懒": "sloth|sloths", "水獭": "otter|otters", "蜥蜴": "lizard|lizards",
    "飞龙": "dragon|dragons", "独角兽": "unicorn|unicorns",
    # birds
    "小鸟": "bird|birds", "鸭子": "duck|ducks", "老鹰": "eagle|eagles", "猫头鹰": "owl|owls",
    "鹦鹉": "parrot|parrots", "天鹅": "swan|swans", "火烈鸟": "flamingo|flamingos", "鸽子": "dove|doves",
    "小鸡": "chick|chicks",
    # sea
    "鱼": "fish", "河豚": "pufferfish", "鲨鱼": "shark|sharks", "海豚": "dolphin|dolphins",
    "鲸鱼": "whale|whales", "章鱼": "octopus|octopuses", "螃蟹": "crab|crabs", "龙虾": "lobster|lobsters",
    "虾": "shrimp", "贝壳": "shell|shells", "鱿鱼": "squid", "水母": "jellyfish", "珊瑚": "coral|corals",
    # bugs
    "蜜蜂": "bee|bees", "瓢虫": "ladybug|ladybugs", "蝴蝶": "butterfly|butterflies",
    "毛毛虫": "caterpillar|caterpillars", "蜗牛": "snail|snails", "蚂蚁": "ant|ants", "蜘蛛": "spider|spiders",
    "蟋蟀": "cricket|crickets", "蝎子": "scorpion|scorpions",
    # plants
    "樱花": "cherry blossom|cherry blossoms", "玫瑰": "rose|roses", "郁金香": "tulip|tulips",
    "小花": "flower|flowers", "花束": "bouquet|bouquets", "仙人掌": "cactus|cacti", "椰树": "palm tree|palm trees",
    "松树": "pine tree|pine trees", "四叶草": "clover|clovers", "枫叶": "maple leaf|maple leaves",
    "盆栽": "potted plant|potted plants", "大树": "tree|trees", "稻穗": "rice ear|rice ears",
    "花生": "peanut|peanuts", "嫩芽": "sprout|sprouts", "风信子": "hyacinth|hyacinths", "荷花": "lotus|lotuses",
    "落叶": "fallen leaf|fallen leaves", "栗子": "chestnut|chestnuts", "木头": "log|logs",
    # vehicles
    "汽车": "car|cars", "出租车": "taxi|taxis", "公交车": "bus|buses", "警车": "police car|police cars",
    "救护车": "ambulance|ambulances", "消防车": "fire truck|fire trucks", "卡车": "truck|trucks",
    "拖拉机": "tractor|tractors", "赛车": "race car|race cars", "自行车": "bike|bikes",
    "摩托车": "scooter|scooters", "火车": "train|trains", "飞机": "plane|planes",
    "直升机": "helicopter|helicopters", "火箭": "rocket|rockets", "帆船": "sailboat|sailboats",
    "轮船": "ship|ships", "滑板车": "kick scooter|kick scooters", "雪橇": "sled|sleds",
    # sport
    "足球": "soccer ball|soccer balls", "篮球": "basketball|basketballs", "橄榄球": "football|footballs",
    "棒球": "baseball|baseballs", "网球": "tennis ball|tennis balls", "排球": "volleyball|volleyballs",
    "台球": "pool ball|pool balls", "乒乓球": "ping-pong paddle|ping-pong paddles",
    "羽毛球": "badminton set|badminton sets", "保龄球": "bowling ball|bowling balls", "冲浪": "surfer|surfers",
    "奖杯": "trophy|trophies", "金牌": "gold medal|gold medals", "滑板": "skateboard|skateboards",
    "拳套": "boxing glove|boxing gloves", "冰鞋": "ice skate|ice skates", "潜水镜": "diving mask|diving masks",
    "滑雪板": "skis",
    # music
    "吉他": "guitar|guitars", "钢琴": "piano|pianos", "小号": "trumpet|trumpets", "小提琴": "violin|violins",
    "鼓": "drum|drums", "手风琴": "accordion|accordions", "萨克斯": "saxophone|saxophones",
    "话筒": "microphone|microphones", "乐谱": "score|scores", "音符": "note|notes", "班卓琴": "banjo|banjos",
    "号角": "horn|horns", "手鼓": "hand drum|hand drums", "铃铛": "bell|bells",
    # clothes, shoes and hats
    "T恤": "T-shirt|T-shirts", "衬衫": "shirt|shirts", "裙子": "dress|dresses", "裤子": "jeans",
    "外套": "coat|coats", "围巾": "scarf|scarves", "手套": "glove|gloves", "袜子": "socks", "上衣": "blouse|blouses",
    "泳衣": "swimsuit|swimsuits", "短裤": "shorts", "运动鞋": "sneaker|sneakers", "高跟鞋": "high heel|high heels",
    "靴子": "boot|boots", "皮鞋": "shoe|shoes", "拖鞋": "flip-flop|flip-flops", "礼帽": "top hat|top hats",
    "草帽": "sun hat|sun hats", "棒球帽": "cap|caps", "学士帽": "grad cap|grad caps", "雨靴": "rain boot|rain boots",
    "皇冠": "crown|crowns",
    # stationery and tools
    "铅笔": "pencil|pencils", "钢笔": "pen|pens", "蜡笔": "crayon|crayons", "尺子": "ruler|rulers",
    "三角尺": "set square|set squares", "回形针": "paper clip|paper clips", "图钉": "pushpin|pushpins",
    "本子": "notebook|notebooks", "书": "book|books", "画笔": "paintbrush|paintbrushes", "锤子": "hammer|hammers",
    "扳手": "wrench|wrenches", "螺丝刀": "screwdriver|screwdrivers", "钥匙": "key|keys", "锁": "lock|locks",
    "磁铁": "magnet|magnets", "梯子": "ladder|ladders", "扫帚": "broom|brooms", "水桶": "bucket|buckets",
    "手电筒": "flashlight|flashlights", "灯泡": "light bulb|light bulbs", "蜡烛": "candle|candles",
    # electronics and toys
    "手机": "phone|phones", "电脑": "laptop|laptops", "手表": "watch|watches", "相机": "camera|cameras",
    "电视": "TV|TVs", "电话": "telephone|telephones", "闹钟": "alarm clock|alarm clocks", "收音机": "radio|radios",
    "游戏机": "game pad|game pads", "鼠标": "computer mouse|computer mice", "耳机": "headphones",
    "玩具熊": "teddy bear|teddy bears", "悠悠球": "yo-yo|yo-yos", "风筝": "kite|kites", "气球": "balloon|balloons",
    "骰子": "die|dice", "拼图": "puzzle piece|puzzle pieces", "飞镖": "dartboard|dartboards",
    "套娃": "nesting doll|nesting dolls", "彩罐": "piñata|piñatas", "木马": "carousel horse|carousel horses",
    "机器人": "robot|robots", "回旋镖": "boomerang|boomerangs", "娃娃": "doll|dolls", "弹珠": "marble|marbles",
    # tableware, furniture, household
    "刀叉": "knife and fork|knives and forks", "勺子": "spoon|spoons", "筷子": "chopsticks",
    "茶壶": "teapot|teapots", "碗": "bowl|bowls", "餐盘": "plate|plates", "水壶": "jar|jars",
    "椅子": "chair|chairs", "床": "bed|beds", "沙发": "sofa|sofas", "门": "door|doors", "镜子": "mirror|mirrors",
    "浴缸": "bathtub|bathtubs", "肥皂": "soap|soaps", "纸巾": "tissue roll|tissue rolls",
    "牙刷": "toothbrush|toothbrushes", "沙漏": "hourglass|hourglasses", "雨伞": "umbrella|umbrellas",
    "乳液": "lotion|lotions", "墨镜": "sunglasses", "钱包": "purse|purses",
    # sky and space
    "太阳": "sun|suns", "月亮": "moon|moons", "星星": "star|stars", "白云": "cloud|clouds",
    "彩虹": "rainbow|rainbows", "雪花": "snowflake|snowflakes", "闪电": "lightning bolt|lightning bolts",
    "乌云": "rain cloud|rain clouds", "水滴": "drop|drops", "飞碟": "UFO|UFOs", "卫星": "satellite|satellites",
    "土星": "ringed planet|ringed planets", "地球": "Earth|Earths", "外星人": "alien|aliens",
    "望远镜": "telescope|telescopes", "亮星": "shining star|shining stars", "流星": "shooting star|shooting stars",
    "弯月": "crescent moon|crescent moons", "彗星": "comet|comets", "银河": "galaxy|galaxies",
    # places and wonders of the themes
    "小房子": "house|houses", "车站牌": "bus stop|bus stops", "邮筒": "mailbox|mailboxes",
    "沙滩": "beach|beaches", "船锚": "anchor|anchors", "城堡": "castle|castles", "盾牌": "shield|shields",
    "古钥匙": "old key|old keys", "卷轴": "scroll|scrolls", "花瓶": "vase|vases",
    "摩天轮": "Ferris wheel|Ferris wheels", "过山车": "roller coaster|roller coasters", "帐篷": "tent|tents",
    "小丑": "clown|clowns", "门票": "ticket|tickets", "雪山": "snowy peak|snowy peaks", "冰块": "ice cube|ice cubes",
    "沙丘": "dune|dunes", "小仙女": "fairy|fairies", "水晶球": "crystal ball|crystal balls",
    "魔法师": "wizard|wizards", "药水": "potion|potions",
    # what a bag may hide at a checkpoint
    "菜刀": "cleaver|cleavers", "水枪": "water pistol|water pistols", "炸弹": "bomb|bombs",
    "鞭炮": "firecracker|firecrackers", "剪刀": "scissors", "斧头": "axe|axes", "匕首": "dagger|daggers",
    "双剑": "crossed swords", "弓箭": "bow and arrow|bows and arrows",
}

# Words of the tables that are not counted things: theme names, tickets, and
# the guide's talk on the map (db/guidwords.table), by their Chinese words.
WORDS = {
    # theme names and their tickets
    "阳光小镇": "Sunny Town", "快乐农场": "Happy Farm", "糖果屋": "Candy House", "春日花园": "Spring Garden",
    "海边": "Seaside", "秋叶林": "Autumn Woods", "动物园": "Zoo", "美食街": "Food Street", "音乐厅": "Concert Hall",
    "运动场": "Stadium", "玩具店": "Toy Shop", "雨季": "Rainy Days", "海底": "Deep Sea", "太空": "Outer Space",
    "古堡": "Old Castle", "游乐园": "Fun Fair", "雪山": "Snowy Peak", "沙漠": "Desert", "魔法屋": "Magic House",
    "星空": "Starry Sky",
    "公交票": "bus ticket", "火车票": "train ticket", "船票": "boat ticket", "缆车票": "cable car ticket",
    "飞船票": "spaceship ticket", "车票": "ticket",
    "欢迎来到阳光小镇！仔细看，东西都藏在画面里。": "Welcome to Sunny Town! Look closely: things hide all over the picture.",
    "找到一个就点一下，点错了会扣时间哦。": "Found one? Tap it! But a wrong tap costs time.",
    "动作越快，奖励的金币越多！": "The quicker you are, the more gold you win!",
    "农场里的小动物最喜欢捉迷藏了。": "The farm animals just love hide-and-seek.",
    "有些关卡有额外条件，开始前看清楚。": "Some levels have extra rules. Read them before you start.",
    "听说糖果屋附近藏着一扇秘密的门……": "They say a secret door hides near the Candy House...",
    "集齐钥匙，就能打开隐藏关卡！": "Collect keys to open the hidden levels!",
    "花园里的线条画要靠轮廓来辨认。": "In the garden, tell the line drawings apart by their outlines.",
    "前面就是车站，准备好车票去检查行李吧。": "The station is ahead. Get your ticket and check the bags!",
    "海风吹来了，海边的宝贝可不少。": "Feel the sea breeze! The seaside is full of treasures.",
    "动物园里的动物们正在等你。": "The zoo animals are waiting for you.",
    "这附近有第二扇秘密之门，记得多攒钥匙。": "A second secret door is near. Save up your keys!",
    "音乐厅里到处都是乐器，侧耳倾听吧。": "The concert hall is full of instruments. Listen closely!",
    "最后的运动场！冲刺吧！": "The last stadium! Sprint to the finish!",
}

# Words drawn into pictures, by their Chinese: the generators draw each such
# picture once per language (the English ones under lang/en/).
PICTURE_WORDS = {
    # start menu, about, start over
    "找东西大冒险": "The Great Seek-and-Find",
    "Sharp Eyes 工作室": "Sharp Eyes Studio",
    "重新开始会清除全部进度": "Starting over erases all progress",
    "开始游戏": "Play",
    "双人对战": "Versus",
    # dialogs and the round
    "确定": "OK",
    "系统提示": "System Notice",
    "程序出错了！": "Program error!",
    "点一下这里关闭": "Tap here to close",
    "普通关": "Classic",
    "数字关": "Numbers",
    "线条关": "Outlines",
    "安检关": "Checkpoint",
    "时钟：点到它加15秒！": "Clock: tap it for 15 more seconds!",
    "金币：点到它得5个金币！": "Coin: tap it for 5 gold!",
    "原子弹：一屏的干扰物全炸光！": "Atom bomb: clears a screen of clutter!",
    "雷锋：马上帮你完成一个目标！": "Lei Feng: finishes a target for you!",
    "宝箱：打开看看有什么惊喜！": "Chest: open it for a surprise!",
    "眼睛：帮你指出一个目标": "Eye: points out a target",
    "时钟：再多30秒": "Clock: 30 more seconds",
    "扫帚：扫掉捣乱的东西": "Broom: sweeps the pests away",
    "拉一下绳子，使用原子弹和雷锋！": "Pull the rope for the atom bomb and Lei Feng!",
    "上车": "Board",
    "刮一刮": "Scratch!",
    # the speed words and the reward numbers
    "神速!": "Speedy!",
    "神速": "Speedy",
    "好快!": "Super fast!",
    "金": "gold",
    "币": "",
    "秒": "s",
    # the map
    "出发": "Start",
    "终点": "Finish",
    "隐藏关卡": "Hidden",
}


def say(language):
    """The words of a picture in a language: Chinese as written, English from
    PICTURE_WORDS or WORDS (theme names); a picture word without English stops
    the build."""
    if language == "zh":
        return lambda words: words

    def english(words):
        for table in (PICTURE_WORDS, WORDS):
            if words in table:
                return table[words]
        raise SystemExit(f"english.py: no English for the picture words {words!r}")
    return english


LANGUAGES = ("zh", "en")


def picture_path(path, language):
    """Where a language's version of a picture lies in the content."""
    return path if language == "zh" else f"lang/{language}/{path}"

# The intro video's captions, by their Chinese.
VIDEO_CAPTIONS = {
    "Sharp Eyes · 找东西大冒险": "Sharp Eyes · The Great Seek-and-Find",
    "小镇上的东西总爱藏来藏去……": "In this town, things love to hide...",
    "看准了，点一下就找到！": "Spot it, tap it, found it!",
    "找得越快，时间和金币越多": "Find faster for more time and gold",
    "二十个主题，一站一站往前闯": "Twenty worlds, one stop at a time",
    "准备好了吗？出发！": "Ready? Let's go!",
}


# Labels with values drawn over them at shares of their width (gap_texts.py
# works out the spaces): font size, the words around the values, and per
# value its share and what it may show (texts at a size, or a width in points).
THEME_VALUE = "theme names"
GAP_TEXTS = {
    "PassEvaluationDialog_Time": (30, ["Time left:", "s"], [(0.73, [("88", 28)])]),
    "FindHiddenMissionBox_InfoTTF1": (30, ["Found in", ", a", "!"],
                                      [(0.465, [(THEME_VALUE, 30)]), (0.84, [(TEXTS["FindHiddenMissionBox_HiddenMission"], 30)])]),
    "FindHiddenMissionBox_InfoTTF2": (30, ["Clear it:", "and a", "prize"], [(0.295, [("100%", 30)]), (0.70, [48])]),
    "FindHiddenMissionBox_InfoTTF3": (26, ["Only", "of players get here"], [(0.38, [("1.9%", 22), ("0.8%", 22)])]),
    "NewThemeOpenBox_InfoTTF1": (26, ["", "has", "new things!"],
                                 [(0.30, [(THEME_VALUE, 26)]), (0.70, [("88", 38)])]),
    "NewThemeOpenBox_InfoTTF2": (24, ["", "harder, and bigger rewards!"], [(0.23, [("100%", 24)])]),
}

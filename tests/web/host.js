// The web host's answers, each in a fresh browser profile:
//   - a purchase approved in the page's HTML dialog is granted once, a
//     declined one not at all;
//   - a browser that refuses storage: the game plays on and says once that
//     progress will not be kept;
//   - the versus button with no relay: the practice opponent, to the end of
//     the race and back to the start menu;
//   - on a wide high-density screen the canvas's backing store is at the
//     device's pixel ratio, the game letterboxed in it, and a drag never
//     scrolls the page.
//
// usage: node host.js SITE_DIR OUT_DIR
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const { serve, launch, GamePage, sleep } = require("./browser");

const START = [280, 134];
const VERSUS = [520, 134];
const PACK_GOLD = 2700;

async function withPage(out, name, body, beforeLoad) {
  const profile = fs.mkdtempSync(path.join(out, name + "-profile-"));
  const browser = await launch(profile);
  try {
    const game = new GamePage(await browser.newPage(), out);
    if (beforeLoad) await beforeLoad(game.page);
    await body(game);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function toTheMap(game, url) {
  await game.open(url);
  await game.waitForScreen("menu", 15);
  await sleep(1500);
  await game.tap(START);
  await game.waitFor(() => game.page.evaluate(() => document.getElementById("video").style.display === "block"), 8,
                     "the intro video");
  await game.page.keyboard.press("Escape");  // skipped with the key this time
  await game.waitForScreen("map", 10);
  await sleep(1500);
  if ((await game.probe()).bookPage) {
    await game.tap([200, 240]);
    await game.waitFor(async () => !(await game.probe()).bookPage, 12, "the book page turns");
    await sleep(2500);
  }
}

// The page's question box: waits for one asking `about`, clicks a button.
async function answerQuestion(game, about, yes) {
  await game.waitFor(() => game.page.evaluate((text) => {
    const open = window.sharpeyesPage.open;
    return open && open.question.includes(text);
  }, about), 8, `a question about "${about}"`);
  await game.page.click(yes ? "#dialog .yes" : "#dialog .no");
}

async function purchase(out, url) {
  await withPage(out, "purchase", async (game) => {
    await toTheMap(game, url);
    let state = await game.probe();
    const before = state.gold;
    assert.ok(state.points.goldButton, "the map's gold counter");
    await game.tap(state.points.goldButton);
    state = await game.waitFor(async () => { const p = await game.probe(); return p.points.buy2700 && p; }, 8, "the shop");
    await sleep(1500);  // the shop slides in
    await game.tap((await game.probe()).points.buy2700);
    await game.shot("host-01-pay-question");
    await answerQuestion(game, String(PACK_GOLD), true);
    state = await game.waitFor(async () => { const p = await game.probe(); return p.gold !== before && p; }, 8,
                               "the gold granted");
    await sleep(3000);  // nothing more comes later
    state = await game.probe();
    assert.strictEqual(state.gold, before + PACK_GOLD, "the pack's gold, once");
    await game.shot("host-02-paid");

    await game.waitFor(async () => !(await game.probe()).shopBusy, 10, "the shop's counter settles");
    await game.tap((await game.probe()).points.buy2700);
    await answerQuestion(game, String(PACK_GOLD), false);
    await sleep(3000);
    assert.strictEqual((await game.probe()).gold, before + PACK_GOLD, "a declined purchase grants nothing");
    const asked = await game.page.evaluate(() => window.sharpeyesPage.questions.length);
    assert.strictEqual(asked, 2, "one question per purchase");
    console.log("purchase: approved once granted once, declined granted nothing");
  });
}

async function storageRefused(out, url) {
  await withPage(out, "nostorage", async (game) => {
    await game.open(url);
    await game.waitForScreen("menu", 15);
    await game.waitFor(() => game.page.evaluate(() => !!window.sharpeyesPage.open), 5, "the notice");
    await game.shot("host-03-no-storage");
    await answerQuestion(game, "进度", true);
    await game.tap(START);
    await game.waitFor(() => game.page.evaluate(() => document.getElementById("video").style.display === "block"), 8,
                       "the game goes on to the intro");
    const questions = await game.page.evaluate(() => window.sharpeyesPage.questions.map((q) => q.question));
    assert.strictEqual(questions.filter((q) => q.includes("进度")).length, 1, "the notice comes once");
    console.log("storage refused: one notice, the game goes on");
  }, (page) => page.evaluateOnNewDocument(() => {
    // A browser that refuses the page any storage (as private windows may).
    Object.defineProperty(window, "indexedDB", { get() { throw new Error("storage refused"); } });
  }));
}

async function versus(out, url) {
  await withPage(out, "versus", async (game) => {
    await game.open(url);
    await game.waitForScreen("menu", 15);
    await sleep(1500);
    await game.tap(VERSUS);
    await game.waitForScreen("battle", 20);
    assert.ok(game.log.some((l) => l.includes("host battle: practice opponent")), "the practice opponent");
    await sleep(8000);
    await game.shot("host-04-race");
    // Nobody taps for the player: the practice opponent races to its end.
    await game.waitFor(() => game.log.some((l) => l.includes("host battle: practice race over")), 240,
                       "the end of the race");
    await game.waitForScreen("menu", 30);
    console.log("versus: the practice opponent to the end of the race, then the start menu");
  });
}

async function highDensity(out, url) {
  await withPage(out, "screen", async (game) => {
    await game.page.setViewport({ width: 1000, height: 480, deviceScaleFactor: 2 });
    await game.open(url);
    await game.waitForScreen("menu", 15);
    await sleep(1500);
    const canvas = await game.page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    assert.deepStrictEqual(canvas, { w: 2000, h: 960, cssW: 1000, cssH: 480 }, "the backing store at 2x");
    // A drag across the sheep, then the start button in the letterboxed
    // picture (100 CSS pixels of bar each side) still starts the game.
    const a = await game.toPage(100, 400), b = await game.toPage(700, 100);
    await game.page.mouse.move(a.x, a.y);
    await game.page.mouse.down();
    await game.page.mouse.move(b.x, b.y, { steps: 10 });
    await game.page.mouse.up();
    const scrolled = await game.page.evaluate(() => [window.scrollX, window.scrollY, visualViewport.scale]);
    assert.deepStrictEqual(scrolled, [0, 0, 1], "the page neither scrolls nor zooms");
    await game.shot("host-05-wide-2x");
    await game.tap(START);
    await game.waitFor(() => game.page.evaluate(() => document.getElementById("video").style.display === "block"), 8,
                       "the start button through the letterbox");
    console.log("screen: backing store at the pixel ratio, letterboxed, the page still");
  });
}

async function main() {
  const [site, out] = process.argv.slice(2);
  fs.mkdirSync(out, { recursive: true });
  const server = await serve(site);
  try {
    const only = process.env.SHARPEYES_WEB_ONLY;
    for (const [name, run] of [["purchase", purchase], ["storage", storageRefused], ["screen", highDensity],
                             ["versus", versus]]) {
      if (!only || only === name) await run(out, server.url);
    }
  } finally {
    server.close();
  }
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});

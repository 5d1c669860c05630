// The new player's path in the browser with real pointer events: logo,
// start menu, intro video skipped, map, book page, station 101, its entry
// dialog, the tutorial round of 101 won, the pass dialog, and back on the map
// with the stars. Each step's screenshot is set against the desktop build's
// of the same step and seed (SHARPEYES_DESKTOP_SHOTS, from the headless end
// to end test); where they differ past the tolerance the difference picture
// is kept beside them.
//
// Then a reload in the middle of the next round: the progress made before
// the round (101 passed, its stars) is still there.
//
// usage: node new-player.js SITE_DIR OUT_DIR
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const { serve, launch, GamePage, compareShots, sleep } = require("./browser");

const SEED = 20261224;  // the desktop end to end test's
// Mean difference per channel (0..255) allowed between the browser's and the
// desktop's picture of a step: the font rasterises a little differently and
// the live screens move on real time.
const TOLERANCE = Number(process.env.SHARPEYES_SHOT_TOLERANCE || 10);

async function main() {
  const [site, out] = process.argv.slice(2);
  fs.mkdirSync(out, { recursive: true });
  const desktopShots = process.env.SHARPEYES_DESKTOP_SHOTS;
  const server = await serve(site);
  const profile = fs.mkdtempSync(path.join(out, "profile-"));
  const browser = await launch(profile);
  const problems = [];
  const compare = async (game, step, desktopName) => {
    const file = await game.shot(step);
    if (!desktopShots) return;
    const reference = path.join(desktopShots, desktopName + ".png");
    if (!fs.existsSync(reference)) {
      problems.push(`${step}: no desktop picture ${reference}`);
      return;
    }
    const diffFile = path.join(out, step + "-diff.png");
    const result = compareShots(file, reference, diffFile);
    console.log(`${step}: mean difference ${result.mean.toFixed(1)} against the desktop's ${desktopName}`);
    if (result.mean > TOLERANCE) problems.push(`${step}: differs from the desktop by ${result.mean.toFixed(1)} ` +
                                               `(${result.note || "see " + diffFile})`);
    else fs.unlinkSync(diffFile);
  };
  try {
    const game = new GamePage(await browser.newPage(), out);
    const started = Date.now();
    await game.open(`${server.url}?seed=${SEED}`);
    await game.waitForScreen("menu", 15);
    const firstPicture = await game.page.evaluate(() => window.sharpeyesPage.firstSceneMs);
    console.log(`first picture ${Math.round(firstPicture)} ms after the page was asked for; ` +
                `the start menu after ${Date.now() - started} ms`);
    await sleep(1500);  // the white fade and the buttons' arrival
    await compare(game, "01-menu", "e2e-01-menu");

    await game.tap([280, 134]);
    // The intro: the page's own <video>, skipped with a click.
    await game.waitFor(() => game.page.evaluate(() => document.getElementById("video").style.display === "block"), 8,
                       "the intro video in the page");
    await sleep(500);
    await game.shot("01b-video");
    const video = await game.page.$("#video");
    await video.click();

    let state = await game.waitForScreen("map", 10);
    await sleep(1500);
    await compare(game, "02-map", "e2e-02-map");
    assert.ok(state.bookPage || (await game.probe()).bookPage, "a new player's first visit opens on the book page");
    await game.tap([200, 240]);
    await game.waitFor(async () => !(await game.probe()).bookPage, 12, "the book page turns and the guide leaves");
    await sleep(2000);
    state = await game.probe();
    assert.ok(state.points.station101, "station 101 is on the map");
    await game.tap(state.points.station101);
    state = await game.waitFor(async () => { const p = await game.probe(); return p.points.entryOk && p; }, 6,
                               "the entry dialog of 101");
    await sleep(1500);
    await compare(game, "03-entry", "e2e-03-entry");
    await game.tap((await game.probe()).points.entryOk);

    state = await game.waitFor(async () => { const p = await game.probe(); return p.points.apple && p; }, 25,
                               "the round of 101 with its tutorial");
    await sleep(4500);
    await compare(game, "05-tutorial", "e2e-05-tutorial");
    // The tutorial's apple with a finger, the rest with the mouse.
    await game.touchTap(state.points.apple);
    await game.waitFor(async () => (await game.probe()).roundStarted, 12, "the round begins after the apple");
    await sleep(6000);  // the targets' hint
    // Not set against the desktop's: the board is dealt after the apple, and
    // the round's falling leaves draw from the same random numbers on real
    // time before that, so the two boards match only when the waits do.
    await game.shot("06-round");
    for (let taps = 0; taps < 80; ++taps) {
      state = await game.probe();
      if (state.screen !== "round" || state.found >= state.targets) break;
      if (!state.points.target) {
        await sleep(500);  // a hint or an effect over the board: wait as a player would
        continue;
      }
      await game.tap(state.points.target);
      await sleep(1200);
    }
    state = await game.waitFor(async () => { const p = await game.probe(); return p.points.passNext && p; }, 20,
                               "the pass dialog and its next button");
    await sleep(500);
    await compare(game, "07-pass", "e2e-07-pass");
    await game.tap(state.points.passNext);
    await game.waitForScreen("map", 25);
    await sleep(800);
    await compare(game, "08-map-stars", "e2e-08-map-stars");
    state = await game.waitFor(async () => { const p = await game.probe(); return p.at === "102" && p; }, 10,
                               "the figure walks on to 102");
    assert.ok(state.stars101 >= 1, `101 passed with stars (${state.stars101})`);
    const memory = await game.page.evaluate(() => ({ js: performance.memory ? performance.memory.usedJSHeapSize : 0,
                                                     wasm: HEAP8.length }));
    console.log(`after a round and the map: wasm memory ${(memory.wasm / 1048576).toFixed(0)} MB, ` +
                `JS heap ${(memory.js / 1048576).toFixed(1)} MB`);
    const starsBefore = state.stars101;

    // The next round, left by a reload in its middle.
    await game.waitFor(async () => {
      const p = await game.probe();
      if (p.points.entryOk) return true;
      if (p.guideTalking) await game.tap([400, 240]);
      return false;
    }, 20, "the guide's talk and the entry dialog of 102");
    await sleep(1000);
    await game.tap((await game.probe()).points.entryOk);
    await game.waitFor(async () => (await game.probe()).roundStarted, 30, "the round of 102");
    await sleep(3000);
    await game.shot("09-round-102");
    await game.page.reload();
    await game.waitFor(() => game.page.evaluate(() => !!(window.sharpeyesPage && window.sharpeyesPage.ready)), 30,
                       "the page after the reload");
    state = await game.waitForScreen("menu", 15);
    assert.strictEqual(state.stars101, starsBefore, "the reload keeps 101's stars");
    assert.strictEqual(state.at, "102", "the reload keeps the figure on 102");
    const notices = await game.page.evaluate(() => window.sharpeyesPage.questions.map((q) => q.question));
    assert.ok(!notices.some((q) => q.includes("进度")), "this browser keeps progress: no notice");
    await game.shot("10-after-reload");
    console.log("the progress made before the round survives the reload");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (problems.length) {
    console.error("the browser's pictures differ from the desktop's:\n  " + problems.join("\n  "));
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});

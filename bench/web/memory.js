// The tab's memory after three rounds and the map, as a new player plays
// them (101 with its tutorial, 102, 103) in headless chromium: the wasm
// memory (the game's whole heap; it only grows) and the page's JS heap.
// Textures live in the GPU process and are not in either.
//
// usage: node bench/web/memory.js SITE_DIR
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { serve, launch, GamePage, sleep } = require(path.join(__dirname, "../../tests/web/browser"));

async function playRound(game) {
  const state = await game.waitFor(async () => { const p = await game.probe(); return p.points.entryOk && p; }, 20,
                                   "an entry dialog");
  await sleep(1000);
  await game.tap(state.points.entryOk);
  await game.waitFor(async () => {
    const p = await game.probe();
    if (p.points.apple && !p.roundStarted) await game.tap(p.points.apple);
    return p.roundStarted;
  }, 40, "the round");
  await sleep(5000);
  for (let taps = 0; taps < 120; ++taps) {
    const p = await game.probe();
    if (p.points.passNext || p.screen !== "round") break;
    if (p.points.guide) {  // an in-round guide shows a picture to tap first
      await game.tap(p.points.guide);
      await sleep(1500);
      continue;
    }
    if (p.points.target) {
      await game.tap(p.points.target);
      await sleep(1200);
      continue;
    }
    // Nothing to find in view: drag the board on, as a player would.
    const a = await game.toPage(650, 240), b = await game.toPage(250, 240);
    await game.page.mouse.move(a.x, a.y);
    await game.page.mouse.down();
    await game.page.mouse.move(b.x, b.y, { steps: 20 });
    await game.page.mouse.up();
    await sleep(800);
  }
  const pass = await game.waitFor(async () => {
    const p = await game.probe();
    // A level's gift comes first in its reward box: its OK button.
    if (!p.points.passNext && p.found >= p.targets) await game.tap([400, 70]);
    await sleep(500);
    return p.points.passNext && p;
  }, 30, "the pass dialog");
  await game.tap(pass.points.passNext);
  await game.waitForScreen("map", 25);
}

async function main() {
  const [site] = process.argv.slice(2);
  const server = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sharpeyes-memory-"));
  const browser = await launch(profile);
  try {
    const game = new GamePage(await browser.newPage(), os.tmpdir());
    await game.open(server.url + "?seed=7");
    await game.waitForScreen("menu", 15);
    await sleep(1500);
    await game.tap([280, 134]);
    await game.waitFor(() => game.page.evaluate(() => document.getElementById("video").style.display === "block"), 8,
                       "the intro");
    await game.page.keyboard.press("Escape");
    await game.waitForScreen("map", 10);
    await sleep(1500);
    await game.tap([200, 240]);  // the book page
    await sleep(4000);
    for (let round = 0; round < 3; ++round) {
      // The map opens the next entry dialog itself after the guide's talk,
      // or the player taps the station the figure stands on.
      await game.waitFor(async () => {
        const p = await game.probe();
        if (p.points.entryOk) return true;
        if (p.guideTalking) await game.tap([400, 240]);
        else if (p.points.stationAt && !p.bookPage) await game.tap(p.points.stationAt);
        await sleep(800);
        return false;
      }, 30, "the entry dialog of the next level");
      try {
        await playRound(game);
      } catch (e) {
        await game.shot("memory-stuck");
        console.log(JSON.stringify(await game.probe()));
        throw e;
      }
      await sleep(2000);
      console.log(`round ${round + 1} passed; the figure at ${(await game.probe()).at}`);
    }
    await sleep(3000);
    const memory = await game.page.evaluate(() => ({ js: performance.memory ? performance.memory.usedJSHeapSize : 0,
                                                     wasm: HEAP8.length }));
    console.log(`after three rounds and the map: wasm memory ${(memory.wasm / 1048576).toFixed(0)} MB, ` +
                `JS heap ${(memory.js / 1048576).toFixed(1)} MB`);
    await game.shot("memory-map");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e.stack || String(e)); process.exit(1); });

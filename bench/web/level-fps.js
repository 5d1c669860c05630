// Frames a second of the busiest round in headless chromium (WebGL on the
// CPU through SwiftShader): opens the browser build at ?level=LEVEL&stats=1,
// lets the round settle for 8 s, drags the board back and forth as
// bench/round_screen/window-fps does on the desktop (21 drags of just under
// a second), and prints the game's own frame statistics of seconds 9 to 28
// in the same form as that script.
//
// usage: node bench/web/level-fps.js SITE_DIR [LEVEL]
"use strict";
const path = require("path");
const { serve, launch, GamePage, sleep } = require(path.join(__dirname, "../../tests/web/browser"));

async function drag(game, from, to, seconds) {
  const a = await game.toPage(from[0], from[1]), b = await game.toPage(to[0], to[1]);
  await game.page.mouse.move(a.x, a.y);
  await game.page.mouse.down();
  const steps = Math.round(seconds * 60);
  const started = Date.now();
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await game.page.mouse.move(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    const due = started + (seconds * 1000 * i) / steps;
    if (due > Date.now()) await sleep(due - Date.now());
  }
  await game.page.mouse.up();
}

async function main() {
  const [site, level = "706"] = process.argv.slice(2);
  const server = await serve(site);
  const os = require("os"), fs = require("fs");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sharpeyes-fps-"));
  const browser = await launch(profile);
  try {
    const game = new GamePage(await browser.newPage(), os.tmpdir());
    const stats = [];
    game.page.on("console", (m) => { if (m.text().startsWith("frame stats")) stats.push(m.text()); });
    await game.open(`${server.url}?level=${level}&stats=1`);
    await game.waitForScreen("round", 20);
    const first = stats.length;
    await sleep(8000);
    for (let i = 0; i < 21; ++i) await drag(game, i % 2 ? [150, 240] : [650, 240], i % 2 ? [650, 240] : [150, 240], 0.98);
    // The drags' seconds (the first is the settling round's ninth).
    const lines = stats.slice(first + 8, first + 28);
    let drawn = [], ms = 0;
    for (const line of lines) {
      const f = line.split(" ");
      drawn.push(Number(f[4]));
      ms += Number(f[6]);
    }
    const heap = await game.page.evaluate(() => performance.memory ? performance.memory.usedJSHeapSize : 0);
    const wasm = await game.page.evaluate(() => HEAP8.length);
    console.log(`browser: ${drawn.length} s, drawn a second min ${Math.min(...drawn)} max ${Math.max(...drawn)} ` +
                `mean ${(drawn.reduce((a, b) => a + b, 0) / drawn.length).toFixed(1)}, ` +
                `${(ms / drawn.length).toFixed(2)} ms a frame; JS heap ${(heap / 1048576).toFixed(1)} MB, ` +
                `wasm memory ${(wasm / 1048576).toFixed(0)} MB`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e.stack || String(e)); process.exit(1); });

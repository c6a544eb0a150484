// The fix filter on the phone: a recorded noisy walk (tests/location/walks/*.gpx, strays at the
// station, coarse fixes, 100 m jumps) replayed into the station guidance, one fix a second of its
// own time. The search button must come once, when the player is truly there, and stay.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, setField, waitFor, waitForScene } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const STATION = { lat: 35.185076653292164, lon: 129.04419516737698 };
function readWalk(name) {
  const text = fs.readFileSync(path.join(here, '../location/walks', name + '.gpx'), 'utf8');
  const re = /<trkpt lat="([-0-9.]+)" lon="([-0-9.]+)">.*?<accuracy>([0-9.]+)<\/accuracy><truth>([0-9.]+)<\/truth>/g;
  return [...text.matchAll(re)].map((m) => ({ lat: +m[1], lon: +m[2], acc: +m[3], truth: +m[4] }));
}

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

for (const walkName of ['walk_to_station', 'walk_near_edge']) {
  test(`arrival stays steady on the noisy recorded walk ${walkName}`, async () => {
    const walk = readWalk(walkName);
    assert.ok(walk.length > 200);
    const { page, context } = await openGame(browser, server.url + '/', {
      geolocation: { latitude: walk[0].lat, longitude: walk[0].lon, accuracy: walk[0].acc },
    });
    await zt(page, 'load', 'Gps_Rabbit');
    await waitForScene(page, 'Gps_Rabbit');
    await setField(page, 'RabbitGps.targetLat', STATION.lat);
    await setField(page, 'RabbitGps.targetLon', STATION.lon);
    await setField(page, 'LoadManager.myDis', 20);
    await waitFor(page, () => window.zootrail.devices().gps === 2);
    // Each fix, then three display refreshes (the game runs at 30 frames a second).
    const shown = await page.evaluate(async (fixes) => {
      const frame = () => new Promise((r) => requestAnimationFrame(r));
      const t0 = Date.now() + 1000, out = [];
      for (let k = 0; k < fixes.length; ++k) {
        window.zootrail.inject.fix(fixes[k].lat, fixes[k].lon, fixes[k].acc, t0 + 1000 * k);
        for (let i = 0; i < 3; ++i) await frame();
        out.push(window.zootrail.shown('Canvas/SearchBtn'));
      }
      return out;
    }, walk);
    let flaps = 0, falselyThere = 0, firstThere = -1;
    shown.forEach((s, k) => {
      if (k > 0 && s !== shown[k - 1]) ++flaps;
      if (s && walk[k].truth > 40) ++falselyThere;
      if (s && firstThere < 0) firstThere = k;
    });
    const trulyThere = walk.findIndex((p) => p.truth <= 20);
    console.log(`${walkName}: the search button changed ${flaps} times, shown falsely for ${falselyThere} s, ` +
      `first at ${firstThere} s (truly there at ${trulyThere} s)`);
    assert.equal(falselyThere, 0, 'never shown while the player is far');
    assert.ok(flaps <= (walkName === 'walk_near_edge' ? 4 : 2), `${flaps} changes`);
    assert.ok(firstThere >= trulyThere && firstThere - trulyThere <= 15, `arrival at ${firstThere} s`);
    await context.close();
  });
}

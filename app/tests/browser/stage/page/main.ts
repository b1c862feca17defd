import { bridge } from "../../../../src/base/bridge/bridge";
import { shellRenderer } from "../../../../src/base/bridge/shellPort";
import { validateProfile } from "../../../../src/library/validate";
import { dmxStore } from "../../../../src/live/dmxStore";
import { pageLightReads } from "../../../../src/live/lightValues";
import { modelFromProfiles } from "../../../../src/library/fixtureModel";
import { readShow } from "../../../../src/show/document/readShow";
import { StageView, type StageQuality } from "../../../../src/render/stageView";
import type { ShowFixture } from "../../../../src/show/showDocument";
import { TEST_PROFILES } from "./profiles";
import { GENERIC_PROFILES } from "../../../../src/library/builtin";
import { FixtureLibrary } from "../../../../src/library/library";
import { lightValueSources } from "../../../../src/live/lightValues";
import { AutoloopPlayer } from "../../../../src/soundswitch/players/autoloopPlayer";
import { ScenePlayer } from "../../../../src/soundswitch/players/scenePlayer";
import type { Autoloop, Scene } from "../../../../src/show/sceneRecords/records";
import { runVisual } from "./visualLab";
import { ObjectLayer } from "../../../../src/render/objects/objectLayer";
import type { ShowObject } from "../../../../src/show/showDocument";

// A page that shows one stage fed through the bridge: the show from load_show, live DMX from
// the DMX channel. Used by the stage's browser test and benchmark; never shipped.

declare global {
  interface Window {
    __stage?: StageHandle;
    __visualLab?: typeof runVisual;
  }
}

window.__visualLab = runVisual;

export interface StageHandle {
  view: StageView;
  setFixtures(fixtures: ShowFixture[]): void;
  setObjects(objects: ShowObject[]): void;
  objects: ObjectLayer;
  step(now: number): void;
  setQuality(q: StageQuality): void;
  // Pixel position on the page of a stage point.
  project(x: number, y: number, z: number): { x: number; y: number };
  // Mean linear-ish RGB (0..255) of a rectangle of the drawn canvas.
  regionMean(x: number, y: number, w: number, h: number): [number, number, number];
  memory(): { geometries: number; textures: number };
  // The scene and autoloop players, installed as the stage's first sources, on a clock the test sets.
  players: {
    setClock(ms: number): void;
    showScene(scene: Scene | null): void;
    playFade(fadeIn: number, fadeOut: number): void;
    showAutoloop(autoloop: Autoloop | null): void;
  };
  // How many times the stage has read a light's values so far.
  reads(): number;
}

async function start(): Promise<void> {
  for (const p of TEST_PROFILES) {
    const problems = validateProfile(p);
    if (problems.length) throw new Error(`${p.id}: ${problems.join("; ")}`);
  }
  const params = new URLSearchParams(location.search);
  const manual = params.has("manual");
  // The benchmarks' rigs use the program's own generic profiles.
  const model = modelFromProfiles(params.get("library") === "builtin" ? [...GENERIC_PROFILES] : TEST_PROFILES);
  const live = pageLightReads(model);
  let reads = 0;
  const view = new StageView(document.getElementById("stage")!, {
    model,
    readValues: (fixture, mode, reuse) => {
      reads++;
      return live.readValues(fixture, mode, reuse);
    },
    valuesVersion: live.valuesVersion,
    valuesChangedSince: live.valuesChangedSince,
    manual,
    adaptive: !params.has("fixed"),
    rendererName: shellRenderer(),
    dmx: dmxStore,
  });
  await bridge.subscribeDmx((message) => dmxStore.apply(message));
  const read = readShow(await bridge.loadShow(params.get("show") ?? "test"));
  if (!read.ok) throw new Error(read.error);
  const objects = new ObjectLayer();
  view.setObjectLayer(objects);
  view.setObjects(read.show.objects ?? []);
  view.setFixtures(read.show.fixtures);
  view.setHaze(read.show.haze);
  view.setRoomLight(read.show.roomLight ?? 0);

  let playerMs = 0;
  const playerDeps = { library: new FixtureLibrary(TEST_PROFILES), store: dmxStore, clock: () => playerMs };
  const scenePlayer = new ScenePlayer(playerDeps);
  const autoloopPlayer = new AutoloopPlayer(playerDeps);
  lightValueSources.scene = scenePlayer;
  lightValueSources.autoloop = autoloopPlayer;
  let shownFixtures: ShowFixture[] = read.show.fixtures;

  const scratch = document.createElement("canvas");
  window.__stage = {
    view,
    setFixtures: (f) => {
      shownFixtures = f;
      view.setFixtures(f);
    },
    setObjects: (o) => view.setObjects(o),
    objects,
    step: (now) => view.frames.step(now),
    setQuality: (q) => view.passes.setStageQuality(q),
    project(x, y, z) {
      const [nx, ny] = view.editor.ndcOf(x, y, z);
      const rect = view.canvas.getBoundingClientRect();
      return { x: rect.left + ((nx + 1) / 2) * rect.width, y: rect.top + ((1 - ny) / 2) * rect.height };
    },
    regionMean(x, y, w, h) {
      const c = view.canvas;
      const k = c.width / c.getBoundingClientRect().width;
      scratch.width = Math.max(1, Math.round(w * k));
      scratch.height = Math.max(1, Math.round(h * k));
      const g = scratch.getContext("2d", { willReadFrequently: true })!;
      g.drawImage(c, x * k, y * k, w * k, h * k, 0, 0, scratch.width, scratch.height);
      const data = g.getImageData(0, 0, scratch.width, scratch.height).data;
      const sum = [0, 0, 0];
      for (let i = 0; i < data.length; i += 4) for (let j = 0; j < 3; j++) sum[j] += data[i + j];
      const n = data.length / 4;
      return [sum[0] / n, sum[1] / n, sum[2] / n];
    },
    memory: () => ({ geometries: view.renderer.info.memory.geometries, textures: view.renderer.info.memory.textures }),
    players: {
      setClock: (ms) => {
        playerMs = ms;
      },
      showScene: (scene) => scenePlayer.show(scene, shownFixtures),
      playFade: (fadeIn, fadeOut) => scenePlayer.playFade(fadeIn, fadeOut),
      showAutoloop: (autoloop) => autoloopPlayer.show(autoloop, shownFixtures),
    },
    reads: () => reads,
  };
  document.body.dataset.ready = "true";
}

// The benchmark's yardstick: a plain three.js scene of `plain` additive cone beams.
async function startPlain(count: number, ratio: number): Promise<void> {
  const { startPlainBeams } = await import("../../../../bench/plainBeams");
  const plain = startPlainBeams(document.getElementById("stage")!, count, ratio);
  (window as unknown as { __plain: unknown }).__plain = plain;
  document.body.dataset.ready = "true";
}

const query = new URLSearchParams(location.search);
(query.has("plain") ? startPlain(Number(query.get("plain")), Number(query.get("ratio") ?? 1)) : start()).catch((error: unknown) => {
  document.body.dataset.error = error instanceof Error ? error.message : String(error);
  console.error(error);
});

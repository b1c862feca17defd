import { bridge } from "../../../../src/shell/bridge";
import { validateProfile } from "../../../../src/library/validate";
import { dmxStore } from "../../../../src/live/dmxStore";
import { pageLightReads } from "../../../../src/live/lightValues";
import { modelFromProfiles } from "../../../../src/library/fixtureModel";
import { readShow } from "../../../../src/show/readShow";
import { StageView, type StageQuality } from "../../../../src/render/stageView";
import type { ShowFixture } from "../../../../src/show/showDocument";
import { TEST_PROFILES } from "./profiles";
import { FixtureLibrary } from "../../../../src/library/library";
import { lightValueSources } from "../../../../src/live/lightValues";
import { AutoloopPlayer } from "../../../../src/soundswitch/autoloopPlayer";
import { ScenePlayer } from "../../../../src/soundswitch/scenePlayer";
import type { Autoloop, Scene } from "../../../../src/soundswitch/records";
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
  const model = modelFromProfiles(TEST_PROFILES);
  const live = pageLightReads(model);
  let reads = 0;
  const view = new StageView(document.getElementById("stage")!, {
    model,
    readValues: (fixture, mode, reuse) => {
      reads++;
      return live.readValues(fixture, mode, reuse);
    },
    valuesVersion: live.valuesVersion,
    manual,
    adaptive: !params.has("fixed"),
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
    step: (now) => view.step(now),
    setQuality: (q) => view.setStageQuality(q),
    project(x, y, z) {
      const [nx, ny] = view.ndcOf(x, y, z);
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

// The benchmark's baseline: a plain three.js scene (floor, wall, two lights, no passes).
async function startPlain(): Promise<void> {
  const THREE = await import("three");
  const host = document.getElementById("stage")!;
  const renderer = new THREE.WebGLRenderer({ antialias: false, powerPreference: "high-performance" });
  renderer.setSize(host.clientWidth, host.clientHeight);
  host.appendChild(renderer.domElement);
  const scene = new THREE.Scene();
  const camera = new THREE.PerspectiveCamera(50, host.clientWidth / host.clientHeight, 0.05, 100);
  camera.position.set(0, 1.7, 7.8);
  camera.lookAt(0, 1.4, -2.4);
  const floor = new THREE.Mesh(new THREE.PlaneGeometry(14, 12), new THREE.MeshStandardMaterial({ color: 0x3a3a40 }));
  floor.rotation.x = -Math.PI / 2;
  const wall = new THREE.Mesh(new THREE.PlaneGeometry(14, 5), new THREE.MeshLambertMaterial({ color: 0x6a5048 }));
  wall.position.set(0, 2.5, -4);
  scene.add(floor, wall, new THREE.HemisphereLight(0x8890a8, 0x101014, 0.6), new THREE.DirectionalLight(0xfff2e0, 0.5));
  const frame = () => {
    requestAnimationFrame(frame);
    renderer.render(scene, camera);
  };
  requestAnimationFrame(frame);
  (window as unknown as { __stage: unknown }).__stage = { view: { adaptiveRatio: null, pixelRatio: 1 }, setQuality: () => {} };
  document.body.dataset.ready = "true";
}

(new URLSearchParams(location.search).has("plain") ? startPlain() : start()).catch((error: unknown) => {
  document.body.dataset.error = error instanceof Error ? error.message : String(error);
  console.error(error);
});

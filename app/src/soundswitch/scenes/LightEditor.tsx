// What a scene (or an autoloop's step, seen as a scene without fades) does to each fixture:
// the picked fixtures, and the cards that set colour, intensity, strobe, Position and Movement
// on them. Every change goes out as the changed scene and its merge key.
import { useEffect, useRef, useState } from "react";
import { translate } from "../../base/i18n";
import { fixtureLibrary } from "../../library/shared";
import type { Place, SpreadId, V3 } from "../../render/aiming/spreads";
import { isMovingHeadCategory } from "../../show/linkedGroups";
import type { ShowFixture } from "../../show/showDocument";
import { firstTwoColors, mixColors, pushRecentColor, sameColor, spreadColors, type ColorSpread } from "../../show/sceneLooks/colours";
import type { LiveSoundSwitch } from "../project/liveSoundSwitch";
import { emptyLight, type Movement, type Point, type PositionRef, type Rgb, type Scene } from "../../show/sceneRecords/records";
import { editSceneLights, setScenePoints, type LightChange } from "../effects/sceneOps";
import { pickedColorWheel, sharedWheelSlot, wheelSwatches } from "./cardFixtures";
import { FixturePicker, modelName } from "./FixturePicker";
import { GoboCards } from "./GoboCards";
import { DEFAULT_MOVEMENT, MovementCard, PositionCard } from "./HeadCards";
import { ColorCard, LevelCard } from "./LightCards";
import { combined, listText } from "./picks";
import { activeArrangement, aimText, headsSummary, rearrangedPoints } from "./scenePoints";
import { sceneSession, type HeadWarnings } from "./sceneSession";

export interface LightEditorProps {
  scene: Scene;
  step: boolean;
  fixtures: readonly ShowFixture[];
  picked: readonly string[];
  onPick(ids: string[]): void;
  warnings: HeadWarnings;
  live: LiveSoundSwitch;
  arrangement: SpreadId;
  onArrangement(spread: SpreadId): void;
  /** The stage's places, for re-arranging heads that point at one. */
  places?: readonly Place[];
  onFit(): void;
  /** The changed scene; for a step its lights, in order and empty ones kept, are the step's lights. */
  onChange(scene: Scene, key: string | null): void;
  onAddFixtures?: () => void;
}

const isHead = (f: ShowFixture) => isMovingHeadCategory(fixtureLibrary.get(f.fixtureId)?.category);
const samePosition = (a: PositionRef, b: PositionRef) => a.id === b.id;
const sameMovementShape = (a: Movement, b: Movement) => a.shape === b.shape;

export function LightEditor(props: LightEditorProps) {
  const { scene, step, fixtures, picked } = props;
  const [recent, setRecent] = useState<Rgb[] | null>(null);
  const key = (field: string) => `scene:${scene.id}:${field}`;
  const byFixture = new Map(scene.lights.map((l) => [l.fixtureId, l]));
  const pickedLights = picked.map((id) => byFixture.get(id) ?? emptyLight(id));
  const heads = fixtures.filter((f) => picked.includes(f.id) && isHead(f));
  const headIds = heads.map((h) => h.id);
  const aimHeads = heads.map((h) => ({ id: h.id, position: [...h.position] as V3 }));

  const apply = (ids: readonly string[], change: LightChange, mergeKey: string | null) => props.onChange(editSceneLights(scene, ids, change, step), mergeKey);
  const applyPicked = (change: LightChange, mergeKey: string | null) => apply(picked, change, mergeKey);

  // ---- Pointing (the stage takes the clicks, pins and spot drags while the session points)
  const startPointing = (): boolean => {
    const allHeads = fixtures.filter(isHead);
    if (allHeads.length === 0) return false;
    if (heads.length === 0) {
      const lit = allHeads.filter((h) => byFixture.has(h.id)).map((h) => h.id);
      props.onPick(lit.length > 0 ? lit : allHeads.map((h) => h.id));
    }
    sceneSession.setPointing(true);
    return true;
  };
  const latest = useRef(startPointing);
  latest.current = startPointing;
  const showHasHeads = fixtures.some(isHead);
  useEffect(() => sceneSession.registerPointing(() => latest.current(), showHasHeads), [showHasHeads]);

  const rearrange = (spread: SpreadId) => {
    props.onArrangement(spread);
    const arranged = rearrangedPoints(scene.lights, aimHeads, sceneSession.lastArrangement, spread, props.places ?? []);
    if (!arranged) return;
    sceneSession.lastArrangement = arranged;
    props.onChange(setScenePoints(scene, arranged.points as ReadonlyMap<string, Point>), null);
  };

  if (fixtures.length === 0) {
    return (
      <section className="editor-card fixtures-card">
        <h4>{translate("Fixtures")}</h4>
        <p className="muted">{step ? translate("Add fixtures to the show to edit this step.") : translate("Add fixtures to the show to edit this scene.")}</p>
        {props.onAddFixtures && (
          <button type="button" onClick={props.onAddFixtures}>
            {translate("Add Fixtures…")}
          </button>
        )}
      </section>
    );
  }

  // ---- Values of the picked lights
  const color = combined(scene.lights, picked, (l) => l.color, (a, b) => sameColor(a, b));
  const intensity = combined(scene.lights, picked, (l) => l.intensity);
  const strobe = combined(scene.lights, picked, (l) => l.strobe);
  const first = pickedLights[0];
  const colorWheel = pickedColorWheel(fixtureLibrary, fixtures, picked);
  const wheel = colorWheel && { swatches: wheelSwatches(colorWheel), pressed: sharedWheelSlot(colorWheel, pickedLights.map((l) => l.color)) };
  const recentColors = recent ?? firstTwoColors([...pickedLights.map((l) => l.color), ...scene.lights.map((l) => l.color)]);

  const setColor = (c: Rgb, dragging: boolean) => {
    setRecent((held) => {
      const list = held ?? recentColors;
      return dragging && list.length > 0 ? [...list.slice(0, -1), c] : pushRecentColor(list, c);
    });
    applyPicked(() => ({ color: [...c] as Rgb }), dragging ? key("color") : null);
  };
  const spread = (kind: ColorSpread["kind"]) => {
    const onStage = fixtures.filter((f) => picked.includes(f.id));
    const pair: [Rgb, Rgb] = [recentColors[0], recentColors[1] ?? recentColors[0]];
    const colors = spreadColors(onStage, kind === "rainbow" ? { kind } : { kind, colors: pair });
    props.onChange(editSceneLights(scene, picked, (l) => ({ color: colors.get(l.fixtureId) ?? l.color }), step), null);
  };
  const previewPair: [Rgb, Rgb] = [recentColors[0] ?? [110, 120, 135], recentColors[1] ?? recentColors[0] ?? [110, 120, 135]];
  const strip = (colors: Rgb[]) => `linear-gradient(90deg, ${colors.map((c) => `rgb(${c.join(", ")})`).join(", ")})`;

  // ---- Heads
  const headLights = headIds.map((id) => byFixture.get(id) ?? emptyLight(id));
  const position = combined(scene.lights, headIds, (l) => l.position, samePosition);
  const pointsDiffer = headLights.some((l) => JSON.stringify(l.point) !== JSON.stringify(headLights[0]?.point));
  const positionShown = pointsDiffer ? ({ mixed: true, value: null } as const) : position;
  const anyPoint = headLights.some((l) => l.point !== null);
  const movement = combined(scene.lights, headIds, (l) => l.movement, sameMovementShape);
  const movementMixed = movement.mixed || headLights.some((l) => (l.movement === null) !== (headLights[0]?.movement === null));
  const firstMovement = headLights.find((l) => l.movement)?.movement ?? null;
  const pastRange = headIds.some((id) => props.warnings.get(id) === "pastRange");
  const headModels = [...new Set(fixtures.filter(isHead).map((f) => modelName(f.fixtureId)))];
  const aimSummary = headsSummary(scene.lights, aimHeads, props.places ?? []);

  return (
    <div className="light-editor">
      <FixturePicker
        scene={scene}
        step={step}
        fixtures={fixtures}
        picked={picked}
        onPick={props.onPick}
        categories={props.live.categories}
        warnings={props.warnings}
        onRemove={(id) => props.onChange({ ...scene, lights: scene.lights.filter((l) => l.fixtureId !== id) }, null)}
      />
      {picked.length > 0 && (
        <>
          <ColorCard
            step={step}
            color={color}
            firstColor={first?.color ?? null}
            onSet={(on) => applyPicked(() => ({ color: on ? [255, 255, 255] : null }), null)}
            onColor={setColor}
            wheel={wheel}
          >
            {picked.length > 1 && (
              <div className="spreads" role="group" aria-label={translate("Across them")} title={translate("Color the picked fixtures by where each stands, left to right")}>
                <button type="button" className="small" disabled={recentColors.length < 2} title={translate("The last two colors picked, in turn")} onClick={() => spread("alternate")}>
                  <span className="spread-strip" style={{ background: strip([previewPair[0], previewPair[1], previewPair[0], previewPair[1]]) }} />
                  {translate("Alternate")}
                </button>
                <button type="button" className="small" disabled={recentColors.length < 2} title={translate("From one of the last two colors picked to the other")} onClick={() => spread("gradient")}>
                  <span className="spread-strip" style={{ background: strip([previewPair[0], mixColors(previewPair[0], previewPair[1], 0.5), previewPair[1]]) }} />
                  {translate("Gradient")}
                </button>
                <button type="button" className="small" title={translate("Hues around the color wheel")} onClick={() => spread("rainbow")}>
                  <span className="spread-strip" style={{ background: strip([[255, 0, 0], [255, 255, 0], [0, 255, 0], [0, 255, 255], [0, 0, 255], [255, 0, 255]]) }} />
                  {translate("Rainbow")}
                </button>
              </div>
            )}
          </ColorCard>
          <LevelCard
            kind="intensity"
            step={step}
            level={intensity}
            first={first?.intensity ?? null}
            onSet={(on) => applyPicked(() => ({ intensity: on ? 1 : null }), null)}
            onLevel={(v) => applyPicked(() => ({ intensity: v }), key("intensity"))}
          />
          <LevelCard
            kind="strobe"
            step={step}
            level={strobe}
            first={first?.strobe ?? null}
            onSet={(on) => applyPicked(() => ({ strobe: on ? 0.5 : null }), null)}
            onLevel={(v) => applyPicked(() => ({ strobe: v }), key("strobe"))}
          />
          {!step && <GoboCards scene={scene} fixtures={fixtures} picked={picked} library={fixtureLibrary} onChange={props.onChange} />}
          {heads.length > 0 ? (
            <>
              <PositionCard
                step={step}
                heads={heads}
                position={positionShown}
                set={headLights.some((l) => l.point !== null || l.position !== null)}
                anyPoint={anyPoint}
                live={props.live}
                aimText={aimText(aimSummary)}
                arrangement={activeArrangement(aimSummary, props.arrangement, aimHeads)}
                onOff={() => apply(headIds, () => ({ point: null, position: null }), null)}
                onStartPointing={() => sceneSession.requestPointing()}
                onPosition={(p) => apply(headIds, () => (p ? { position: { ...p }, point: null } : { position: null }), null)}
                onArrangement={rearrange}
              />
              <MovementCard
                step={step}
                heads={heads}
                movement={movementMixed ? { mixed: true, value: null } : movement}
                first={firstMovement}
                shapesMixed={movement.mixed}
                canFit={pastRange}
                onSet={(on) => apply(headIds, (l) => ({ movement: on ? { ...(l.movement ?? DEFAULT_MOVEMENT) } : null }), null)}
                onChange={(field, value) => apply(headIds, (l) => ({ movement: { ...(l.movement ?? DEFAULT_MOVEMENT), [field]: value } }), key(field))}
                onFit={props.onFit}
              />
            </>
          ) : (
            <p className="muted heads-note">
              {headModels.length > 0
                ? translate("Position and Movement are for moving heads: add a {0} to the selection.", { 0: listText(headModels, "disjunction") })
                : translate("Position and Movement are for moving heads.")}
            </p>
          )}
        </>
      )}
    </div>
  );
}

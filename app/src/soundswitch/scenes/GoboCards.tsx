// The light editor's Gobo and Prism cards (scenes only): which picked heads they concern, a
// Set switch, and for heads of one model and mode the fixture tester's wheel and prism
// pickers, the prism's showing what it makes of the scene's gobos.
import type { ReactNode } from "react";
import "../../editor/fixtureEditor/tester/tester.css";
import "./goboCards.css";
import { PrismPicker, prismLook } from "../../editor/fixtureEditor/tester/PrismPicker";
import { WheelPicker } from "../../editor/fixtureEditor/tester/WheelPicker";
import { translatable, translate } from "../../base/i18n";
import type { ShowFixture } from "../../show/showDocument";
import type { FixtureSource } from "../project/fixtureSource";
import { emptyLight, type LightAttributes, type Scene, type SceneLight } from "../../show/sceneRecords/records";
import { editSceneLights, type LightChange } from "../effects/sceneOps";
import {
  attributeHeads, GOBO_KEYS, goboSetValues, oneModelAndMode, prismInValue, withAttributes, type AttributeHead, type AttributePatch, type GoboKey,
} from "./cardFixtures";
import { Card, ConcernedState } from "./LightCards";
import { combined, type Combined } from "./picks";

export interface GoboCardsProps {
  scene: Scene;
  fixtures: readonly ShowFixture[];
  picked: readonly string[];
  library: FixtureSource;
  onChange(scene: Scene, key: string | null): void;
}

type Head = AttributeHead<ShowFixture>;
const WHEEL_LABELS: Record<GoboKey, string> = { gobo: translatable("Fixed wheel"), rotatingGobo: translatable("Rotating wheel") };

export function GoboCards(props: GoboCardsProps) {
  const { scene } = props;
  const heads = attributeHeads(props.library, props.fixtures, props.picked);
  const goboHeads = heads.filter((h) => h.gobos.length > 0);
  const prismHeads = heads.filter((h) => h.prism);
  const byFixture = new Map(scene.lights.map((l) => [l.fixtureId, l]));
  const lightOf = (h: Head): SceneLight => byFixture.get(h.fixture.id) ?? emptyLight(h.fixture.id);
  // Each head's attributes with the patch laid over them; a key merges a picker's picks into one step.
  const edit = (of: readonly Head[], patch: (head: Head) => AttributePatch, key: GoboKey | "prism" | null) => {
    const byId = new Map(of.map((h) => [h.fixture.id, h]));
    const apply: LightChange = (light) => ({ attributes: withAttributes(light.attributes, patch(byId.get(light.fixtureId)!)) });
    props.onChange(editSceneLights(scene, [...byId.keys()], apply), key === null ? null : `scene:${scene.id}:${key}`);
  };
  const value = (of: readonly Head[], key: keyof LightAttributes) => combined(scene.lights, of.map((h) => h.fixture.id), (l) => l.attributes?.[key] ?? null);

  return (
    <>
      {goboHeads.length > 0 && (
        <AttributeCard
          title={translate("Gobo")}
          heads={goboHeads}
          values={GOBO_KEYS.map((key) => value(goboHeads, key))}
          onSet={(on) => edit(goboHeads, (head) => (on ? goboSetValues(head) : { gobo: null, rotatingGobo: null }), null)}
          className="gobo-card"
        >
          {oneModelAndMode(goboHeads) ? (
            goboHeads[0].gobos.map((key) => {
              const wheel = goboHeads[0].profile.wheels?.[key];
              const current = value(goboHeads, key);
              return (
                wheel && (
                  <div key={key} className="gobo-wheel" role="group" aria-label={translate(WHEEL_LABELS[key])}>
                    <span className="muted">{translate(WHEEL_LABELS[key])}</span>
                    <WheelPicker wheel={wheel} attr={key} value={current.value ?? -1} onValue={(v) => edit(goboHeads, () => ({ [key]: v }), key)} />
                  </div>
                )
              );
            })
          ) : (
            <p className="muted">{translate("Pick fixtures of one model to choose their gobos.")}</p>
          )}
        </AttributeCard>
      )}
      {prismHeads.length > 0 && (
        <AttributeCard
          title={translate("Prism")}
          heads={prismHeads}
          values={[value(prismHeads, "prism")]}
          onSet={(on) => edit(prismHeads, (head) => ({ prism: on ? (prismInValue(head.prism!) ?? null) : null }), null)}
          className="prism-card"
        >
          {oneModelAndMode(prismHeads) ? (
            <PrismPicker
              table={prismHeads[0].prism!}
              value={value(prismHeads, "prism").value ?? -1}
              look={prismLook(prismHeads[0].profile, (attr) => lightOf(prismHeads[0]).attributes?.[attr])}
              onValue={(v) => edit(prismHeads, () => ({ prism: v }), "prism")}
            />
          ) : (
            <p className="muted">{translate("Pick fixtures of one model to choose their prism.")}</p>
          )}
        </AttributeCard>
      )}
    </>
  );
}

interface AttributeCardProps {
  title: string;
  heads: readonly Head[];
  /** The picked heads' combined value of each attribute the card sets. */
  values: readonly Combined<number>[];
  onSet(on: boolean): void;
  className: string;
  children: ReactNode;
}

/** A card that names the heads it concerns, marked when their values differ. */
function AttributeCard(props: AttributeCardProps) {
  const mixed = props.values.some((v) => v.mixed);
  const set = mixed || props.values.some((v) => v.value !== null);
  const state = <ConcernedState names={props.heads.map((h) => h.fixture.name)} mixed={mixed} />;
  return (
    <Card title={props.title} step={false} set={set} onSet={props.onSet} state={state} className={props.className}>
      {props.children}
    </Card>
  );
}

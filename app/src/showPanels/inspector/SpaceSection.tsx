// The stage inspector's space section: which space, its size, walls and roof as the show
// changes them, its furniture, and warnings for what a smaller space leaves outside.
import { translate } from "../../base/i18n/translate";
import type { ShowDocument } from "../../show/showDocument";
import { roomOf, type SpaceDefinition } from "../../show/space";
import { SPACES, spaceById, spaceName } from "../../show/spaces/spaceCatalogue";
import { changeSpace, chooseSpace, resetSpace } from "../../show/spaces/spaceChoice";
import { effectiveSpace, SPACE_LIMITS, type SpaceEdit } from "../../show/spaces/spaceEdit";
import { ChoiceField, NumberField, Section } from "./fields";
import { spaceMergeKey, type InspectorCommit } from "./inspectorEdits";
import { clearFurniture, heightTitle, resetFurniture } from "./spaceEdits";
import { roomWarnings } from "./stageSummary";

type WallKey = "backWall" | "leftWall" | "rightWall" | "frontWall";
const WALLS: readonly { key: WallKey }[] = [{ key: "backWall" }, { key: "leftWall" }, { key: "rightWall" }, { key: "frontWall" }];

function wallLabel(key: WallKey): string {
  switch (key) {
    case "backWall":
      return translate("Back wall");
    case "leftWall":
      return translate("Left wall");
    case "rightWall":
      return translate("Right wall");
    case "frontWall":
      return translate("Front wall");
  }
}

const ROOFS: readonly { value: SpaceDefinition["roof"]; label: () => string }[] = [
  { value: "none", label: () => translate("None") },
  { value: "flat", label: () => translate("Flat") },
  { value: "pitched", label: () => translate("Tent") },
];

export function SpaceSection({ show, commit }: { show: ShowDocument; commit: InspectorCommit }) {
  const space = effectiveSpace(show);
  const own = spaceById(show.space);
  const behind = space.behindM ?? 0;
  const change = (edit: SpaceEdit, key: string | null = null, gesture = false) => commit((s) => changeSpace(s, edit), key, gesture);
  const walled = WALLS.some((w) => space[w.key]);
  const hasHeight = space.heightM !== undefined || walled || space.roof !== "none";
  const warnings = roomWarnings(show, roomOf(space));

  return (
    <Section title={translate("Space")}>
      <ChoiceField
        label={translate("Space")}
        value={own.id}
        options={SPACES.map((s) => ({ value: s.id, label: spaceName(s) }))}
        onChange={(id) => commit((s) => chooseSpace(s, id))}
      />
      {show.spaceEdit && (
        <div className="inspector-customized">
          <span className="tag">{translate("Customized")}</span>
          <button type="button" className="small" onClick={() => commit(resetSpace)}>
            {translate("Reset to {0}", { 0: spaceName(own) })}
          </button>
        </div>
      )}
      <div className="inspector-row">
        <NumberField
          label={translate("Width")}
          kind="length"
          value={space.widthM}
          min={SPACE_LIMITS.widthM[0]}
          max={SPACE_LIMITS.widthM[1]}
          step={0.1}
          onCommit={(widthM, g) => change({ widthM }, spaceMergeKey("widthM"), g)}
        />
        <NumberField
          label={translate("Depth")}
          kind="length"
          value={space.depthM + behind}
          min={SPACE_LIMITS.depthM[0] + behind}
          max={SPACE_LIMITS.depthM[1] + behind}
          step={0.1}
          onCommit={(total, g) => change({ depthM: total - behind }, spaceMergeKey("depthM"), g)}
        />
      </div>
      {hasHeight && (
        <div className="inspector-row">
          <NumberField
            label={translate(heightTitle(space))}
            kind="length"
            value={space.heightM ?? 4}
            min={SPACE_LIMITS.heightM[0]}
            max={SPACE_LIMITS.heightM[1]}
            step={0.1}
            onCommit={(heightM, g) => change({ heightM }, spaceMergeKey("heightM"), g)}
          />
          {space.roof === "pitched" && (
            <NumberField
              label={translate("Ridge")}
              kind="length"
              value={space.ridgeM ?? null}
              min={Math.max(SPACE_LIMITS.ridgeM[0], (space.heightM ?? 4) + 0.5)}
              max={SPACE_LIMITS.ridgeM[1]}
              step={0.1}
              onCommit={(ridgeM, g) => change({ ridgeM }, spaceMergeKey("ridgeM"), g)}
            />
          )}
        </div>
      )}
      <div className="inspector-walls" role="group" aria-label={translate("Walls")}>
        {WALLS.map((w) => (
          <button
            key={w.key}
            type="button"
            className={`wall ${w.key}`}
            aria-pressed={space[w.key]}
            title={wallLabel(w.key)}
            aria-label={wallLabel(w.key)}
            onClick={() => change({ [w.key]: !space[w.key] } as SpaceEdit)}
          />
        ))}
        <span className="mark stage-mark">{translate("Stage")}</span>
        <span className="mark audience-mark">{translate("Audience")}</span>
      </div>
      <div className="field inspector-field wide">
        <span className="label">{translate("Roof")}</span>
        <div className="segmented">
          {ROOFS.map((r) => (
            <button
              key={r.value}
              type="button"
              className="small"
              aria-pressed={space.roof === r.value}
              // A tent proposes the ridge the space rules give for its width and height.
              onClick={() => space.roof !== r.value && change(r.value === "pitched" ? { roof: r.value, ridgeM: undefined } : { roof: r.value })}
            >
              {r.label()}
            </button>
          ))}
        </div>
      </div>
      <div className="actions">
        <button type="button" className="small" title={translate("Lay out this space's furniture again")} onClick={() => commit(resetFurniture)}>
          {translate("Reset Furniture")}
        </button>
        <button type="button" className="small" title={translate("Remove all the space's furniture")} onClick={() => commit(clearFurniture)}>
          {translate("Clear Furniture")}
        </button>
      </div>
      {warnings.map((w) => (
        <p key={w} className="warn inspector-note">
          {w}
        </p>
      ))}
    </Section>
  );
}

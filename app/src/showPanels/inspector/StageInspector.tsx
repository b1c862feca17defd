// The inspector with nothing selected: the show, its fixtures by model, the channels each
// universe uses, the patch problems (each a link to its fixture), the linked groups, and
// the space.
import { useMemo } from "react";
import { translate } from "../../base/i18n/translate";
import type { ShowDocument } from "../../show/showDocument";
import { Section } from "./fields";
import type { InspectorCommit } from "./inspectorEdits";
import { SpaceSection } from "./SpaceSection";
import { channelLines, checkLines, modelCounts, sharedLines, type SummaryLibrary } from "./stageSummary";

export interface StageInspectorProps {
  showName: string;
  show: ShowDocument;
  library: SummaryLibrary;
  /** Changes with the library, so the counts follow it. */
  libraryVersion: number;
  commit: InspectorCommit;
  select(id: string): void;
}

export function StageInspector({ showName, show, library, libraryVersion, commit, select }: StageInspectorProps) {
  const summary = useMemo(
    () => ({
      models: modelCounts(library, show),
      channels: channelLines(library, show),
      checks: checkLines(library, show),
      shared: sharedLines(library, show),
    }),
    [library, libraryVersion, show.fixtures],
  );
  const count = show.fixtures.length;
  return (
    <div className="inspector-mode stage-inspector">
      <Section>
        <h3 className="inspector-title">{showName}</h3>
        <p className="muted">{count === 1 ? translate("1 fixture") : translate("{0} fixtures", { 0: count })}</p>
        {summary.models.length > 0 && (
          <ul className="inspector-models">
            {summary.models.map((m) => (
              <li key={m.label}>
                <span>{m.label}</span> <span className="muted">× {m.count}</span>
              </li>
            ))}
          </ul>
        )}
      </Section>
      {summary.channels.length > 0 && (
        <Section title={translate("Channels")}>
          <ul className="inspector-channels">
            {summary.channels.map((u) => (
              <li key={u.universe} className={u.over ? "error" : undefined}>
                <span>{translate("Universe {0}", { 0: u.universe })}</span>
                <span className="muted"> · </span>
                <span>{translate("{0} of 512", { 0: u.used })}</span>
                {u.over && <span aria-hidden="true"> ⚠</span>}
              </li>
            ))}
          </ul>
        </Section>
      )}
      {summary.checks.length > 0 && (
        <Section title={translate("Check")}>
          <ul className="inspector-check-list">
            {summary.checks.map((c) => (
              <li key={c.id}>
                <button type="button" className="link" onClick={() => select(c.id)}>
                  {c.name}
                </button>
                <span className="muted"> {c.text}</span>
              </li>
            ))}
          </ul>
        </Section>
      )}
      {summary.shared.length > 0 && (
        <Section title={translate("Shared addresses")}>
          <ul className="inspector-shared">
            {summary.shared.map((g) => (
              <li key={`${g.range}:${g.names}`}>
                <span>{g.names}</span> <span className="muted">{g.range}</span>
              </li>
            ))}
          </ul>
        </Section>
      )}
      <SpaceSection show={show} commit={commit} />
    </div>
  );
}

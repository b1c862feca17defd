// Where a fixture comes from, as a badge with a help mark that explains it.
import { translate } from "../../base/i18n";
import { Icon } from "../../base/ui/Icon";
import { fixtureSource, sourceLabel, uploaderOf } from "./fixtureSource";
import "./library.css";

export function SourceMark({ id, modeId }: { id: string; modeId?: string }) {
  const mark = fixtureSource(id, modeId);
  if (!mark) return null;
  const { label, tip } = sourceLabel(mark, mark === "gdtf" ? uploaderOf(id) : undefined);
  return (
    <span className="source-mark">
      <span className={`pill ${mark === "verified" ? "pill-live" : "pill-idle"}`}>
        {mark === "verified" && <Icon name="check" size={12} />}
        {label}
      </span>
      <HelpMark tip={tip} />
    </span>
  );
}

export function HelpMark({ tip }: { tip: string }) {
  return (
    <span className="help-mark" title={tip} aria-label={tip} role="img">
      <Icon name="help" size={13} />
    </span>
  );
}

/** A visually hidden text for screen readers. */
export function ReaderOnly({ text }: { text: string }) {
  return <span className="reader-only">{text}</span>;
}

export const verifiedWord = () => translate("Verified");

// The fixture editor: names, the lights of a bar, the DMX modes and their channels, the
// body and notes, beside a turning preview with a quick test. It lists what stops a save,
// jumps to each problem, and saves through the user's fixtures.
import { Fragment, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { translate } from "../../../base/i18n";
import { CATEGORY_LABELS } from "../../../library/ids";
import type { FixtureProfile } from "../../../library/profile";
import type { ShowDocument } from "../../../show/showDocument";
import { useFocusTrap } from "../../../base/ui/focusTrap";
import { useEchoedText } from "../../../base/ui/useEchoedText";
import { bodySummary } from "../bodyText";
import { problemsForDialog, problemTarget, type DialogText } from "../dialogProblems";
import { closeAsks, type EditorStart } from "../dialogStart";
import { showUseNote, thingsToFix } from "../footerText";
import { autoModeName, shownModeName } from "../modeNames";
import { blocksSave, editorProblems, type EditorProblem } from "../problems";
import { QuickTest } from "../preview/QuickTest";
import { rowOffsets, rowPosition, type Row } from "../rows";
import { saveDraft } from "../saveDraft";
import { ChannelTable } from "../table/ChannelTable";
import { BodyFields } from "./BodyFields";
import { ModeTabs } from "./ModeTabs";
import { UnitsEditor } from "./UnitsEditor";
import { useEditorState } from "./useEditorState";
import "../fixtureEditor.css";

export interface FixtureEditorProps {
  start: EditorStart;
  show?: ShowDocument;
  /** The stored versions of the fixture being edited (its user and show copies); empty for a new one. */
  saved: readonly FixtureProfile[];
  store(profile: FixtureProfile): Promise<void>;
  onSaved(profile: FixtureProfile): void;
  onClose(): void;
  /** Fixed "now" for tests. */
  now?: () => Date;
}

const FIELD_TAGS = new Set(["INPUT", "SELECT", "TEXTAREA"]);

export function FixtureEditor({ start, show, saved, store, onSaved, onClose, now = () => new Date() }: FixtureEditorProps) {
  const editor = useEditorState(start);
  const { draft, notes, active, deleted, valid, opening } = editor.state;
  const [blank, setBlank] = useState({ manufacturer: false, model: false });
  const [tried, setTried] = useState(false);
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [asking, setAsking] = useState(false);
  const [focusRow, setFocusRow] = useState<Row | null>(null);
  const dialog = useRef<HTMLDivElement>(null);
  useFocusTrap(dialog);

  const mode = draft.modes[active] ?? draft.modes[0];
  const problems = useMemo(() => editorProblems(draft), [draft]);
  const placed = useMemo(() => problemsForDialog(draft, problems, active, notes), [draft, problems, active, notes]);
  const stopping = problems.filter(blocksSave);
  const editing = start.kind === "edit";
  const useNote = editing && show ? showUseNote(show, draft) : undefined;
  const lights = draft.modes.map((m) => show?.fixtures.filter((f) => f.fixtureId === draft.id && f.modeId === m.id).length ?? 0);
  const focus = focusRow && mode && valid?.modes.some((m) => m.id === mode.id) ? rowOffsets(mode, focusRow) : null;

  const requestClose = (): void => {
    if (closeAsks(opening, draft)) setAsking(true);
    else onClose();
  };

  const goTo = (problem: EditorProblem): void => {
    const target = problemTarget(draft, problem);
    if ("mode" in target) editor.select(target.mode);
    requestAnimationFrame(() => {
      const box = dialog.current;
      if (!box) return;
      let selector = ".footer-problems";
      if (target.kind === "field") selector = `[data-target="${target.field}"]`;
      else if (target.kind === "tab") selector = '.mode-tab[aria-selected="true"]';
      else if (target.kind === "block") selector = `[data-block="${target.block}"] button, [data-block="${target.block}"] input`;
      else if (target.kind === "units") selector = '[data-target="units"]';
      else if (target.kind === "row") selector = `[data-function="${rowPosition(draft.modes[target.mode], target.row)}"]`;
      const element = box.querySelector<HTMLElement>(selector);
      element?.scrollIntoView({ block: "nearest" });
      element?.focus();
    });
  };

  const save = async (): Promise<void> => {
    setTried(true);
    if (stopping.length > 0) return goTo(stopping[0]);
    setSaving(true);
    const result = await saveDraft(draft, saved, now(), store);
    setSaving(false);
    if (result.ok) onSaved(result.profile);
    else setSaveError(result.error);
  };

  const onKeyDown = (event: KeyboardEvent): void => {
    if (event.key !== "Escape") return;
    event.stopPropagation();
    const target = event.target as HTMLElement;
    if (asking) return setAsking(false);
    if (FIELD_TAGS.has(target.tagName)) return target.blur();
    requestClose();
  };

  const nameField = (field: "manufacturer" | "model", label: string) => {
    const missing = (blank[field] || tried) && placed.fields[field];
    return (
      <label className="field">
        <span>{label}</span>
        <NameInput
          field={field}
          value={draft[field]}
          invalid={!!missing}
          onValue={editor.setName}
          onBlank={() => setBlank((b) => ({ ...b, [field]: true }))}
        />
        {missing && <span className="error">{missing}</span>}
      </label>
    );
  };

  const footerRest = [useNote, saveError].filter(Boolean).join(" ");
  // A problem's text leads to where it is fixed, unless that is the text itself.
  const problemText = (t: DialogText) => {
    const problem = t.problem;
    if (!problem || problemTarget(draft, problem).kind === "footer") return t.text;
    return (
      <button type="button" className="link problem-jump" onClick={() => goTo(problem)}>
        {t.text}
      </button>
    );
  };
  const notesText = typeof draft.notes === "string" ? draft.notes : "";
  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) requestClose();
      }}
    >
      <div ref={dialog} className="modal fixture-editor" role="dialog" aria-modal="true" aria-label={editing ? translate("Edit Fixture") : translate("New Fixture")} onKeyDown={onKeyDown}>
        <header>
          <h3>
            {editing ? translate("Edit Fixture") : translate("New Fixture")} <span className="muted">{translate(CATEGORY_LABELS[draft.category] ?? draft.category)}</span>
          </h3>
          <button type="button" className="close" aria-label={translate("Close")} onClick={requestClose}>
            ×
          </button>
        </header>
        <div className="fixture-editor-body">
          <div className="fixture-editor-form">
            <div className="field-row">
              {nameField("manufacturer", translate("Manufacturer"))}
              {nameField("model", translate("Model"))}
            </div>
            {draft.category === "multi" && <UnitsEditor draft={draft} problems={placed.units.map((t) => t.text)} onDraft={editor.setDraft} />}
            <ModeTabs
              modes={draft.modes}
              active={active}
              counts={placed.counts}
              lights={lights}
              deletedName={deleted ? shownModeName(deleted.mode) : undefined}
              onSelect={editor.select}
              onRename={editor.renameMode}
              onAdd={editor.addMode}
              onDelete={editor.deleteMode}
              onUndo={editor.undoDelete}
            />
            {mode && (
              <section className="mode-panel" role="tabpanel">
                {placed.mode.map((t) => (
                  <p key={t.text} className="error">
                    {problemText(t)}
                  </p>
                ))}
                <p className="muted mode-count">{autoModeName(mode)}</p>
                <ChannelTable
                  draft={draft}
                  mode={mode}
                  rowProblems={placed.rows}
                  blockProblems={placed.blocks}
                  onBlocks={(blocks, edit) => editor.patchActive({ blocks }, edit)}
                  onProfile={editor.setDraft}
                  onMode={(changes) => editor.patchActive(changes)}
                  onFocusRow={setFocusRow}
                />
              </section>
            )}
            <details className="body-fold">
              <summary>
                {translate("Body")} <span className="muted">{bodySummary(draft)}</span>
              </summary>
              <BodyFields draft={draft} onDraft={editor.setDraft} />
            </details>
            <details className="notes-fold">
              <summary>
                {translate("Notes")} <span className="muted">{notesText.split("\n")[0]}</span>
              </summary>
              <label className="field">
                <span>{translate("Description")}</span>
                <textarea rows={2} value={draft.description ?? ""} onChange={(event) => editor.setDraft({ ...draft, description: event.target.value })} />
              </label>
              <label className="field">
                <span>{translate("Notes")}</span>
                <textarea
                  rows={3}
                  placeholder={translate("Anything to remember about this fixture, like a channel lumvik doesn't draw")}
                  value={notesText}
                  onChange={(event) => editor.setDraft({ ...draft, notes: event.target.value })}
                />
              </label>
            </details>
          </div>
          <aside className="fixture-editor-preview">
            {valid ? (
              <QuickTest draft={valid} modeId={mode?.id ?? ""} focus={focus} housing={draft.housings?.[0]?.id} />
            ) : (
              <p className="muted">{translate("The preview shows once the fixture has no problems.")}</p>
            )}
          </aside>
        </div>
        <footer className="actions">
          <p className="footer-problems" tabIndex={-1}>
            {placed.footer.map((t, i) => (
              <Fragment key={t.text}>
                {i > 0 && "; "}
                {problemText(t)}
              </Fragment>
            ))}
            {placed.footer.length > 0 && footerRest && " "}
            {footerRest}
          </p>
          {stopping.length > 0 && (
            <button type="button" className="things-to-fix" onClick={() => goTo(stopping[0])}>
              {thingsToFix(stopping.length)}
            </button>
          )}
          <span className="spacer" />
          <button type="button" onClick={requestClose}>
            {translate("Cancel")}
          </button>
          <button type="button" className="primary" disabled={saving} onClick={() => void save()}>
            {editing ? translate("Save Changes") : translate("Save Fixture")}
          </button>
        </footer>
        {asking && (
          <div className="discard-question" role="alertdialog" aria-label={translate("Discard changes?")}>
            <p>{translate("Discard changes?")}</p>
            <button type="button" className="danger" onClick={onClose}>
              {translate("Discard")}
            </button>
            <button type="button" autoFocus onClick={() => setAsking(false)}>
              {translate("Keep Editing")}
            </button>
          </div>
        )}
      </div>
    </div>
  );
}

/** A name field: each key shows at once, the draft (and the whole editor drawn from it) follows. */
function NameInput(props: { field: "manufacturer" | "model"; value: string; invalid: boolean; onValue(field: "manufacturer" | "model", text: string): void; onBlank(): void }) {
  const { field, onValue } = props;
  const [text, setText] = useEchoedText(props.value, (next) => onValue(field, next));
  return (
    <input
      type="text"
      data-target={field}
      value={text}
      aria-invalid={props.invalid ? true : undefined}
      onChange={(event) => setText(event.target.value)}
      onBlur={(event) => event.target.value.trim() === "" && props.onBlank()}
    />
  );
}

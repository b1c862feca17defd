// The Describe box over the stage: a sentence field, the example chips, and the plan card
// with a line per step, or the question, or the error. Enter applies, Escape discards.
import { useSyncExternalStore, type KeyboardEvent } from "react";
import { translate } from "../../base/i18n/translate";
import type { DescribeFlow } from "../../show/describe/describeFlow";
import "./describe.css";

const EXAMPLES_UNTIL_APPLIED = 5;

export interface DescribeBoxProps {
  flow: DescribeFlow;
  text: string;
  onText(text: string): void;
  onClose(): void;
  // Selects the items the plan added, for editing.
  onChange(ids: readonly string[]): void;
  // In the floor plan the haze example is left out.
  inPlan?: boolean;
}

export function DescribeBox({ flow, text, onText, onClose, onChange, inPlan = false }: DescribeBoxProps) {
  const state = useSyncExternalStore((l) => flow.subscribe(l), () => flow.state);
  const busy = state.kind === "busy";
  const examples = [
    translate("8 uplights along the back wall"),
    translate("put 2 moving heads on totems either side of the booth"),
    ...(inPlan ? [] : [translate("haze to 60%")]),
  ];
  const submit = (sentence = text) => void flow.submit(sentence);
  const apply = () => {
    if (flow.apply()) {
      onText("");
      onClose();
    }
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      if (state.kind === "idle" || state.kind === "busy") {
        flow.close();
        onClose();
      } else flow.discard();
    } else if (event.key === "Enter" && !event.shiftKey && state.kind === "plan") {
      event.preventDefault();
      apply();
    }
  };

  return (
    <div className="describe-box" role="dialog" aria-label={translate("Describe")} onKeyDown={onKeyDown}>
      <form
        className="describe-ask"
        onSubmit={(e) => {
          e.preventDefault();
          if (state.kind !== "plan") submit();
        }}
      >
        <input
          autoFocus
          value={text}
          placeholder={translate("Describe what to add or change…")}
          aria-label={translate("Describe what to add or change…")}
          onChange={(e) => onText(e.target.value)}
        />
        <button type="submit" className="primary" disabled={busy || text.trim() === ""}>
          {busy ? <span className="describe-busy">{translate("Making a plan…")}</span> : translate("Make a plan")}
        </button>
      </form>

      {state.kind === "idle" && flow.appliedCount() < EXAMPLES_UNTIL_APPLIED && (
        <div className="describe-examples">
          {examples.map((example) => (
            <button
              key={example}
              type="button"
              className="ghost describe-chip"
              onClick={() => {
                onText(example);
                submit(example);
              }}
            >
              {example}
            </button>
          ))}
        </div>
      )}

      {state.kind === "error" && (
        <div className="describe-card describe-error" role="alert">
          <strong>{state.title}</strong>
          {state.reason && <p>{state.reason}</p>}
          <p>{state.hint}</p>
        </div>
      )}

      {state.kind === "ask" && (
        <div className="describe-card describe-question">
          <strong>{state.question}</strong>
          <div className="describe-options">
            {state.options.map((option) => (
              <button key={option} type="button" onClick={() => void flow.answer(option)}>
                {option}
              </button>
            ))}
          </div>
        </div>
      )}

      {state.kind === "plan" && (
        <div className="describe-card describe-plan">
          <header>
            <strong>{state.title}</strong>
            <span className="describe-time">{translate("{0} s", { 0: state.seconds })}</span>
          </header>
          <ul>
            {state.lines.map((line, i) => (
              <li key={i} className={`describe-line ${line.kind}`}>
                {state.lines.length > 1 && line.kind !== "problem" && (
                  <input
                    type="checkbox"
                    checked={state.on[i]}
                    disabled={!flow.canToggle()}
                    aria-label={line.text}
                    onChange={() => flow.toggle(i)}
                  />
                )}
                <span className="describe-line-text">{line.text}</span>
                {line.detail && <span className="describe-line-detail">{line.detail}</span>}
                {line.channels && <span className="describe-line-channels">{line.channels}</span>}
              </li>
            ))}
          </ul>
          <footer>
            <button type="button" className="ghost" onClick={() => flow.discard()}>
              {translate("Discard")} <kbd>Esc</kbd>
            </button>
            {state.added.length > 0 && (
              <button type="button" className="ghost" onClick={() => onChange(state.added)}>
                {translate("Change")}
              </button>
            )}
            {state.changes && (
              <button type="button" className="primary" onClick={apply}>
                {state.lines.length > 1 ? translate("Apply {0}", { 0: state.on.filter(Boolean).length }) : translate("Apply")} <kbd>Enter</kbd>
              </button>
            )}
          </footer>
        </div>
      )}
    </div>
  );
}

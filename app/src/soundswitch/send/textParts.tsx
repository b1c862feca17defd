// A translated text with one placeholder shown in bold.
import type { ReactElement } from "react";
import { translate } from "../../base/i18n";

export function WithBold({ text, bold }: { text: string; bold: string }) {
  const [before, after = ""] = translate(text).split("{0}");
  return (
    <>
      {before}
      <strong>{bold}</strong>
      {after}
    </>
  );
}

/** Joins the non-empty parts of a row's "where it goes" with " · ". */
export function Parts({ parts }: { parts: readonly (ReactElement | null | false)[] }) {
  const shown = parts.filter((p): p is ReactElement => !!p);
  return (
    <>
      {shown.map((p, i) => (
        <span key={i}>
          {i > 0 && " · "}
          {p}
        </span>
      ))}
    </>
  );
}

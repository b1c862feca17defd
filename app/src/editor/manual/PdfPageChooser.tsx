// "Choose PDF Pages…": every page of the PDF with a thumbnail made as it scrolls into view
// (one at a time), ticked up to the free places.
import { useEffect, useRef, useState } from "react";
import { translate } from "../../base/i18n";
import type { ManualPdf } from "./pdfReader";

interface Props {
  pdf: ManualPdf;
  /** How many pages may be ticked. */
  room: number;
  initial: number[];
  onUse(pages: number[]): void;
  onCancel(): void;
}

function Thumbnail({ page, request }: { page: number; request(page: number): Promise<string | null> }) {
  const [src, setSrc] = useState<string | null>(null);
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    let live = true;
    const observer = new IntersectionObserver(
      (entries) => {
        if (!entries.some((entry) => entry.isIntersecting)) return;
        observer.disconnect();
        void request(page).then((url) => live && setSrc(url));
      },
      { rootMargin: "120px" },
    );
    observer.observe(element);
    return () => {
      live = false;
      observer.disconnect();
    };
  }, [page, request]);
  return <div ref={ref} className="manual-thumb">{src && <img src={src} alt="" />}</div>;
}

export function PdfPageChooser({ pdf, room, initial, onUse, onCancel }: Props) {
  const [ticked, setTicked] = useState<number[]>(initial.slice(0, room));
  const chain = useRef<Promise<unknown>>(Promise.resolve());
  const request = useRef((page: number): Promise<string | null> => {
    const next = chain.current.then(() => pdf.thumbnail(page)).catch(() => null);
    chain.current = next;
    return next;
  }).current;

  const toggle = (page: number) =>
    setTicked((now) => (now.includes(page) ? now.filter((p) => p !== page) : now.length < room ? [...now, page] : now));

  return (
    <div className="manual-chooser" role="group" aria-label={translate("Choose PDF Pages…")}>
      <div className="manual-chooser-pages">
        {pdf.pages.map((page) => (
          <label key={page.page} className={ticked.includes(page.page) ? "manual-chooser-page ticked" : "manual-chooser-page"}>
            <Thumbnail page={page.page} request={request} />
            <span>
              <input
                type="checkbox"
                checked={ticked.includes(page.page)}
                disabled={!ticked.includes(page.page) && ticked.length >= room}
                onChange={() => toggle(page.page)}
              />
              {translate("PDF page {0}", { 0: page.page })}
            </span>
          </label>
        ))}
      </div>
      <div className="actions right">
        <button type="button" onClick={onCancel}>
          {translate("Cancel")}
        </button>
        <button type="button" className="primary" disabled={ticked.length === 0} onClick={() => onUse([...ticked].sort((a, b) => a - b))}>
          {translate("Use These Pages")}
        </button>
      </div>
    </div>
  );
}

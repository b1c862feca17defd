// A modal sheet placed in the application's root element: closes on its backdrop and on
// Escape, and keeps its key presses from the editor's shortcuts.
import { useEffect, type ReactNode } from "react";
import { createPortal } from "react-dom";

export function Sheet({ label, onCancel, className, children }: { label: string; onCancel: () => void; className?: string; children: ReactNode }) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.preventDefault();
        onCancel();
      }
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [onCancel]);
  const host = document.querySelector(".app") ?? document.body;
  return createPortal(
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onCancel();
      }}
    >
      <div className={className ? `modal sheet ${className}` : "modal sheet"} role="dialog" aria-modal="true" aria-label={label} onKeyDown={(event) => event.stopPropagation()}>
        {children}
      </div>
    </div>,
    host,
  );
}

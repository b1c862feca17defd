// The editor's one toast at a time: an error lasts 9 s, anything else 6 s; a new toast
// replaces the old one and gets its full time; a click hides it.
import { useCallback, useEffect, useRef, useState } from "react";
import { Icon } from "../../base/ui/Icon";
import type { ShowToast } from "../../slots/editorSlots";
export type { ShowToast };

export interface ToastState {
  text: string;
  error: boolean;
  done: boolean;
}

export const ERROR_TOAST_MS = 9000;
export const TOAST_MS = 6000;

export function useToast(): { toast: ToastState | null; showToast: ShowToast; hideToast: () => void } {
  const [toast, setToast] = useState<ToastState | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const hideToast = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    setToast(null);
  }, []);
  const showToast = useCallback<ShowToast>((text, error = false, done = false) => {
    if (timer.current !== null) clearTimeout(timer.current);
    setToast({ text, error, done });
    timer.current = setTimeout(() => {
      timer.current = null;
      setToast(null);
    }, error ? ERROR_TOAST_MS : TOAST_MS);
  }, []);
  useEffect(() => () => {
    if (timer.current !== null) clearTimeout(timer.current);
  }, []);
  return { toast, showToast, hideToast };
}

export function Toast({ toast, onHide }: { toast: ToastState; onHide: () => void }) {
  const classes = ["toast", toast.error && "toast-error", toast.done && "toast-done"].filter(Boolean).join(" ");
  return (
    <div className={classes} role="alert" onClick={onHide}>
      {toast.done && <Icon name="check" />}
      <span>{toast.text}</span>
    </div>
  );
}

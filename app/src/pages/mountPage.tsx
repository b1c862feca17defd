import { StrictMode, type ComponentType } from "react";
import { createRoot } from "react-dom/client";

export type WindowKind = "main" | "mini" | "settings";

// Every page starts the same way: find the root element and mount its root component.
export function mountPage(kind: WindowKind, Root: ComponentType): void {
  const element = document.getElementById("root");
  if (!element) throw new Error("page has no #root element");
  document.documentElement.dataset.window = kind;
  createRoot(element).render(
    <StrictMode>
      <Root />
    </StrictMode>,
  );
}

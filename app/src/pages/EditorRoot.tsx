// Placeholder root until its own components land.
export function EditorRoot() {
  return <main className="page-root">lumvik</main>;
}

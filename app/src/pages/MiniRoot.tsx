// Placeholder root until its own components land.
export function MiniRoot() {
  return <main className="page-root">lumvik mini stage</main>;
}

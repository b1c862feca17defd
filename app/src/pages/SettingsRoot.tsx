// Placeholder root until its own components land.
export function SettingsRoot() {
  return <main className="page-root">Settings</main>;
}

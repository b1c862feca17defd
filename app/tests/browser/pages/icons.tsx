// A test page: every icon and the seal, drawn by the settings page's real start-up, for a
// screenshot to look at and for checks of their markup.
import { startPage } from "../../../src/pages/startPage";
import { Icon, SealIcon } from "../../../src/base/ui/Icon";
import { iconDrawings, type IconName } from "../../../src/base/ui/icons";

function Gallery() {
  return (
    <main className="icon-gallery" style={{ display: "grid", gridTemplateColumns: "repeat(9, 1fr)", gap: 16, padding: 24 }}>
      {(Object.keys(iconDrawings) as IconName[]).map((name) => (
        <figure key={name} style={{ margin: 0, display: "flex", flexDirection: "column", alignItems: "center", gap: 6 }}>
          <Icon name={name} size={24} />
          <figcaption className="muted" style={{ fontSize: 11 }}>{name}</figcaption>
        </figure>
      ))}
      <figure style={{ margin: 0, display: "flex", flexDirection: "column", alignItems: "center", gap: 6, color: "var(--accent-mint)" }}>
        <SealIcon size={24} />
        <figcaption className="muted" style={{ fontSize: 11 }}>seal</figcaption>
      </figure>
      <figure style={{ margin: 0 }}>
        <Icon name="warn" title="Problem" />
      </figure>
    </main>
  );
}

void startPage({ kind: "settings", root: () => <Gallery /> });

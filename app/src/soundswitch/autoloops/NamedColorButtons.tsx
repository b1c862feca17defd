// A swatch button per named colour, as the scene's Color card and an effect's colour options
// offer them.
import { translate } from "../../base/i18n";
import { NAMED_COLORS } from "../../show/sceneRecords/palettes";
import type { Rgb } from "../../show/sceneRecords/records";

export function NamedColorButtons({ pressed, onPick }: { pressed(color: Rgb): boolean; onPick(color: Rgb): void }) {
  return NAMED_COLORS.map((c) => (
    <button
      key={c.name}
      type="button"
      className="swatch"
      aria-label={translate(c.name)}
      title={translate(c.name)}
      aria-pressed={pressed(c.color)}
      style={{ background: `rgb(${c.color.join(", ")})` }}
      onClick={() => onPick([...c.color])}
    />
  ));
}

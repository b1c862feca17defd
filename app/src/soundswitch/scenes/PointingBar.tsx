// The bar over the stage while heads are pointed: what is going on, how, and the way out.
import { translate } from "../../i18n";
import { sceneSession } from "./sceneSession";

export function PointingBar() {
  return (
    <div className="placing-bar pointing-bar" role="status" aria-label={translate("Pointing the heads")}>
      <strong>{translate("Pointing the heads")}</strong>
      <span>{translate("Click where the heads should point")}</span>
      <button type="button" onClick={() => sceneSession.setPointing(false)}>
        {translate("Cancel (Esc)")}
      </button>
    </div>
  );
}

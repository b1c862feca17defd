// A test page: the editor's real start-up around a root component that throws while
// rendering once its button is pressed (the crash boundary's browser tests).
import { useState } from "react";
import { startPage } from "../../../src/pages/startPage";

function Breaks(): never {
  throw new Error("The stage fell over");
}

function ThrowingRoot() {
  const [broken, setBroken] = useState(false);
  return (
    <main className="page-root">
      <button type="button" onClick={() => setBroken(true)}>
        Break
      </button>
      {broken && <Breaks />}
    </main>
  );
}

void startPage({ kind: "editor", root: () => <ThrowingRoot /> });

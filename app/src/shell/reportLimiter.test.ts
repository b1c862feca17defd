import { describe, expect, it } from "vitest";
import { createReportLimiter } from "./reportLimiter";
import { describeThrown } from "./errorCapture";

describe("report limits", () => {
  it("lets the same error through once a minute, as when it repeats every frame", () => {
    const limiter = createReportLimiter();
    const letThrough: number[] = [];
    for (let now = 0; now <= 150_000; now += 16) if (limiter.mayReport("same", now)) letThrough.push(now);
    expect(letThrough).toEqual([0, 60_000, 120_000]);
  });

  it("stops after ten reports in all, even for new messages", () => {
    const limiter = createReportLimiter();
    const results = Array.from({ length: 11 }, (_, i) => limiter.mayReport(`error ${i}`, i * 50));
    expect(results.filter(Boolean)).toHaveLength(10);
    expect(results[10]).toBe(false);
    expect(limiter.mayReport("error 0", 10 * 60_000)).toBe(false);
  });

  it("does not count a refused report", () => {
    const limiter = createReportLimiter();
    for (let i = 0; i < 20; i++) limiter.mayReport("loop", i);
    const others = Array.from({ length: 9 }, (_, i) => limiter.mayReport(`other ${i}`, 100));
    expect(others.every(Boolean)).toBe(true);
  });
});

describe("what a thrown value reports", () => {
  it.each<[string, unknown, { message: string; stackHas: string }]>([
    ["an Error", new RangeError("bad universe"), { message: "bad universe", stackHas: "RangeError" }],
    ["a text", "plain reason", { message: "plain reason", stackHas: "" }],
    ["an object", { code: 3 }, { message: '{"code":3}', stackHas: "" }],
    ["a refusal with a message", { kind: "io", message: "disk full" }, { message: "disk full", stackHas: "" }],
    ["undefined", undefined, { message: "undefined", stackHas: "" }],
  ])("%s", (_, value, { message, stackHas }) => {
    const described = describeThrown(value);
    expect(described.message).toBe(message);
    if (stackHas) expect(described.stack).toContain(stackHas);
    else expect(described.stack).toBe("");
  });
});

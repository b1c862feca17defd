import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { DmxStore, encodeDmxFrames, parseDmxFrames } from "./dmxStore";

// The native encoder's tests read the same file: both sides agree byte for byte.
interface GoldenRecord {
  portAddress: number;
  values: number[];
}
const golden = JSON.parse(readFileSync(new URL("../../../tools/wire/dmx_message.golden.json", import.meta.url), "utf8")) as {
  records: GoldenRecord[];
  hex: string;
  endsEarly: { records: GoldenRecord[]; hex: string };
};
const fromHex = (hex: string) => Uint8Array.from(hex.match(/../g) ?? [], (pair) => parseInt(pair, 16));
const read = (message: Uint8Array) => parseDmxFrames(message).map((r) => ({ portAddress: r.portAddress, values: [...r.data] }));

const bytes = (...parts: number[][]) => new Uint8Array(parts.flat());
const header = (port: number, length: number) => [port & 0xff, port >> 8, length & 0xff, length >> 8];

describe("DMX channel messages", () => {
  it("reads the shared golden message's records and writes its bytes", () => {
    expect(read(fromHex(golden.hex))).toEqual(golden.records);
    expect([...encodeDmxFrames(golden.records.map((r) => ({ portAddress: r.portAddress, data: r.values })))]).toEqual([...fromHex(golden.hex)]);
  });

  it("stops at the golden message's record that claims 513 values", () => {
    expect(read(fromHex(golden.endsEarly.hex))).toEqual(golden.endsEarly.records);
  });

  it.each([
    ["two records", bytes(header(1, 2), [10, 20], header(0x102, 1), [30]), [[1, [10, 20]], [0x102, [30]]]],
    ["a zero-length record is valid", bytes(header(3, 0), header(4, 1), [9]), [[3, []], [4, [9]]]],
    ["a record over 512 ends the message", bytes(header(1, 1), [5], header(2, 600), new Array(600).fill(1)), [[1, [5]]]],
    ["a record past the end ends the message", bytes(header(1, 1), [5], header(2, 10), [1, 2]), [[1, [5]]]],
    ["fewer than 4 trailing bytes are ignored", bytes(header(1, 1), [5], [1, 2, 3]), [[1, [5]]]],
    ["a 3-byte message holds nothing", bytes([1, 2, 3]), []],
  ])("%s", (_name, message, expected) => {
    expect(parseDmxFrames(message).map((r) => [r.portAddress, [...r.data]])).toEqual(expected);
  });

  it("hands out views into the message, not copies", () => {
    const message = encodeDmxFrames([{ portAddress: 7, data: [1, 2, 3] }]);
    const [record] = parseDmxFrames(message);
    expect(record.data.buffer).toBe(message.buffer);
  });
});

describe("page DMX store", () => {
  it("applies records, stamps changed channels and never shrinks a universe", () => {
    const store = new DmxStore();
    store.apply(encodeDmxFrames([{ portAddress: 0, data: new Array(512).fill(7) }]), 100);
    const short = new Array(24).fill(7);
    short[0] = 9;
    store.apply(encodeDmxFrames([{ portAddress: 0, data: short }]), 200);
    const u = store.universes.get(0)!;
    expect(u.length).toBe(512);
    expect(u.data[0]).toBe(9);
    expect(u.data[24]).toBe(7); // beyond the short record: kept
    expect(u.changedAt[0]).toBe(200);
    expect(u.changedAt[1]).toBe(100); // same value again: not re-stamped
    expect(store.version).toBe(2);
  });

  it("applies the good records of a damaged message and still counts it", () => {
    const store = new DmxStore();
    store.apply(bytes(header(5, 1), [42], header(6, 600)), 1);
    store.apply(bytes([1, 2, 3]), 2);
    expect(store.portAddresses()).toEqual([5]);
    expect(store.universes.get(5)!.data[0]).toBe(42);
    expect(store.version).toBe(2);
    store.clear();
    expect(store.portAddresses()).toEqual([]);
    expect(store.version).toBe(3);
  });

  it("counts changes only when a message changed a value, a universe or a length", () => {
    const store = new DmxStore();
    const changesAfter = (records: { portAddress: number; data: number[] }[]) => {
      store.apply(encodeDmxFrames(records));
      return store.changes;
    };
    expect(changesAfter([{ portAddress: 0, data: [0, 0] }])).toBe(1); // a new universe
    expect(changesAfter([{ portAddress: 0, data: [0, 0] }])).toBe(1); // the same values again
    expect(changesAfter([{ portAddress: 0, data: [0, 0, 0] }])).toBe(2); // a longer record
    expect(changesAfter([{ portAddress: 0, data: [0, 5] }])).toBe(3);
    expect(store.version).toBe(4);
    store.clear();
    expect(store.changes).toBe(4);
  });

  it("lists port addresses in ascending order", () => {
    const store = new DmxStore();
    store.apply(encodeDmxFrames([9, 2, 300].map((portAddress) => ({ portAddress, data: [1] }))));
    expect(store.portAddresses()).toEqual([2, 9, 300]);
  });
});

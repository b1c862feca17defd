import { describe, expect, it } from "vitest";
import { readMiniCamera } from "./miniCamera";

describe("the mini stage's stored camera pose", () => {
  it.each([
    ["a pose", '{"position":[1,2,3],"target":[0,1.5,-2]}', { position: [1, 2, 3], target: [0, 1.5, -2] }],
    ["nothing stored", null, null],
    ["not JSON", "{position", null],
    ["a list", "[[1,2,3],[0,0,0]]", null],
    ["two numbers for a point", '{"position":[1,2],"target":[0,0,0]}', null],
    ["four numbers for a point", '{"position":[1,2,3,4],"target":[0,0,0]}', null],
    ["a text among the numbers", '{"position":[1,"2",3],"target":[0,0,0]}', null],
    ["no target", '{"position":[1,2,3]}', null],
    ["an unbounded number", '{"position":[1e999,2,3],"target":[0,0,0]}', null],
  ])("reads %s", (_name, text, pose) => {
    expect(readMiniCamera(text)).toEqual(pose);
  });
});

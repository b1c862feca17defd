// A channel attribute's camelCase name as words for display: "warmWhite" gives "Warm white",
// "derbyColor2" gives "Derby color 2", and the initialisms "uv" and "rgb" stay in capitals
// wherever they stand as whole words ("colorUv" gives "Color UV").
const CAPITALS: Record<string, string> = { uv: "UV", rgb: "RGB" };

export function readableName(name: string): string {
  const words = name
    .replace(/([a-z])([A-Z])/g, "$1 $2")
    .replace(/([A-Za-z])(\d)/g, "$1 $2")
    .toLowerCase()
    .split(" ")
    .map((word) => CAPITALS[word] ?? word)
    .join(" ");
  return words.charAt(0).toUpperCase() + words.slice(1);
}

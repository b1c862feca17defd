// A text with the query's words marked.
import { highlightQuery } from "./highlightQuery";

export function Highlighted({ text, query }: { text: string; query: string }) {
  return (
    <>
      {highlightQuery(text, query).map((piece, i) => (piece.marked ? <mark key={i}>{piece.text}</mark> : <span key={i}>{piece.text}</span>))}
    </>
  );
}

// The room's name and size over the stage while measuring; the measure chips keep clear of it.
export function RoomChip({ room }: { room: { name: string; detail: string } }) {
  return (
    <div className="measure-room-chip">
      <strong>{room.name}</strong> · {room.detail}
    </div>
  );
}

#!/bin/sh
# Backs up a folder into a dated archive and keeps the newest few.
set -eu

src=${1:-"$HOME/Documents"}
dest=${2:-"$HOME/backups"}
keep=5

if [ ! -d "$src" ]; then
    echo "no such folder: $src" >&2
    exit 1
fi

mkdir -p "$dest"
stamp=$(date +%Y-%m-%d_%H%M)
archive="$dest/backup-$stamp.tar.gz"

echo "Backing up $src to $archive"
tar -czf "$archive" -C "$(dirname "$src")" "$(basename "$src")"

# Only the newest $keep archives stay.
count=0
for f in $(ls -1t "$dest"/backup-*.tar.gz); do
    count=$((count + 1))
    if [ "$count" -gt "$keep" ]; then
        echo 'removing old archive' "$f"
        rm -f -- "$f"
    fi
done

case "$(uname -s)" in
    Linux) du -sh "$dest" ;;
    *) echo "done" ;;
esac

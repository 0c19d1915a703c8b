#!/bin/sh
# Speakdesk's engine check, run by the reader's "引擎安装" link (hidden, through /bin/sh) or by
# hand: sh Run.bat. It lists the espeak-ng voices the reader can use and says how to add more.
# In a terminal, or with no desktop, the report goes to standard output; otherwise it is written
# to ~/.cache/speakdesk/voices.txt and shown with the desktop's text viewer (xdg-open), else
# with xmessage.

# The reader's engine reads its data from ESPEAK_DATA_PATH when it is set (the folder itself or
# its parent), else from where Debian installs it.
data_folder() {
    if [ -n "${ESPEAK_DATA_PATH:-}" ]; then
        set -- "$ESPEAK_DATA_PATH/espeak-ng-data" "$ESPEAK_DATA_PATH"
    else
        set -- /usr/lib/*/espeak-ng-data /usr/share/espeak-ng-data
    fi
    for folder in "$@"; do
        if [ -f "$folder/phontab" ]; then
            echo "$folder"
            return 0
        fi
    done
    return 1
}

# One line per voice: its language code and its name, from the voice files under lang/.
list_voices() {
    find "$1/lang" -type f 2>/dev/null | while IFS= read -r file; do
        awk '$1 == "name" && !name { sub(/^name[ \t]+/, ""); sub(/[ \t]*\/\/.*/, ""); name = $0 }
             $1 == "language" && !language { language = $2 }
             END { if (language != "") printf "  %-16s %s\n", language, name }' "$file"
    done | sort
}

report() {
    echo "朗读精灵：语音引擎检查"
    echo
    if ! folder=$(data_folder); then
        echo "找不到 espeak-ng 的语音数据${ESPEAK_DATA_PATH:+（ESPEAK_DATA_PATH=$ESPEAK_DATA_PATH）}，朗读精灵无法朗读。"
        echo "请安装：sudo apt-get install espeak-ng-data"
        return
    fi
    voices=$(list_voices "$folder")
    echo "语音引擎：espeak-ng，数据文件夹 $folder"
    echo "已安装的语音（$(printf '%s\n' "$voices" | grep -c .) 种，语言代码和名称）："
    printf '%s\n' "$voices"
    echo
    echo "添加更多语音："
    echo "  1. Debian 的 espeak-ng-data 软件包带有 espeak-ng 的全部语言："
    echo "     sudo apt-get install espeak-ng-data"
    echo "  2. 自己的语音或语言：复制上面的数据文件夹（例如到 ~/.local/share/espeak-ng-data），"
    echo "     把语音文件放进其中的 lang 文件夹（新的语言还要用 espeak-ng --compile 编译字典），"
    echo "     然后这样启动朗读精灵：ESPEAK_DATA_PATH=~/.local/share/espeak-ng-data Read"
    echo "  3. 启动时选用的语音：SPEAKDESK_DEFAULT_VOICE=语言代码（默认 auto：中文用普通话读，英文用美国英语读）"
    echo '重新启动朗读精灵后，新的语音出现在“声音选择”列表中。'
}

if [ -t 1 ] || [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    report
    exit 0
fi
cache="${XDG_CACHE_HOME:-$HOME/.cache}/speakdesk"
mkdir -p "$cache"
report > "$cache/voices.txt"
if command -v xdg-open > /dev/null 2>&1; then
    exec xdg-open "$cache/voices.txt"
elif command -v xmessage > /dev/null 2>&1; then
    # xmessage draws no Chinese: it shows the report's ASCII lines (the voices, the commands)
    # and names the file.
    {
        echo "Speakdesk: the espeak-ng voices; the whole report is in $cache/voices.txt"
        echo
        LC_ALL=C grep -v '[^ -~]' "$cache/voices.txt"
    } | exec xmessage -center -file -
fi
cat "$cache/voices.txt"

# Shared by install_test.sh and deb_test.sh: whether Vim and Neovim, started as a user
# starts them, find the installed editor files. Sourced; `fail` and `work` are the
# caller's.

# Vim reads the files of other packages from $VIM/vimfiles: with VIM pointed at the
# installed share/vim, a map source opens as the file type vellmap, coloured by its
# syntax.
check_vim() {
  local vim_dir=$1 map=$2
  command -v vim >/dev/null 2>&1 || { echo "Vim is not installed: not tried"; return 0; }
  local runtime
  runtime=$(vim -es -u NONE -N -c 'call writefile([$VIMRUNTIME], "/dev/stdout")' -c 'qa!')
  VIM="$vim_dir" VIMRUNTIME="$runtime" timeout 60 vim -es -u NONE -N -i NONE \
    -c 'filetype on' -c 'syntax on' -c "edit $map" \
    -c "call writefile([&filetype, get(b:, 'current_syntax', '')], '$work/vim')" \
    -c 'qa!' </dev/null >/dev/null 2>&1
  [ "$(cat "$work/vim" 2>/dev/null)" = "$(printf 'vellmap\nvellmap')" ] ||
    fail "Vim with VIM=$vim_dir: file type and syntax '$(cat "$work/vim" 2>/dev/null)'"
}

# Neovim reads $XDG_DATA_DIRS/nvim/site: with the installed share there and the
# installed vellmake on the PATH, opening the broken example starts the language server
# and its problems show.
check_neovim() {
  local share=$1 bin=$2 map=$3
  command -v nvim >/dev/null 2>&1 || { echo "Neovim is not installed: not tried"; return 0; }
  XDG_DATA_DIRS="$share" PATH="$bin:$PATH" timeout 60 nvim --headless -u NORC -i NONE \
    -c "edit $map" \
    -c "lua vim.wait(10000, function() return #vim.diagnostic.get(0) > 0 end, 20)" \
    -c "lua vim.fn.writefile({vim.bo.filetype, tostring(#vim.diagnostic.get(0) > 0)}, '$work/nvim')" \
    -c 'qall!' </dev/null >/dev/null 2>&1
  [ "$(cat "$work/nvim" 2>/dev/null)" = "$(printf 'vellmap\ntrue')" ] ||
    fail "Neovim with XDG_DATA_DIRS=$share: '$(cat "$work/nvim" 2>/dev/null)'"
}

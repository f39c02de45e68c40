#include "runtime/index/index_file.h"

namespace suite::index {

void ReadView::Open(std::shared_ptr<IndexFile> file) {
  Close();
  file_ = std::move(file);
  file_->Attach(this);
}

void ReadView::Close() {
  if (!file_) return;
  Drop();
  file_->Detach(this);
  file_.reset();
}

void ReadView::Drop() {
  if (cursor_) mdb_cursor_close(cursor_);
  if (txn_) mdb_txn_abort(txn_);
  cursor_ = nullptr;
  txn_ = nullptr;
  live_ = false;
}

void ReadView::Reset() {
  if (live_) mdb_txn_reset(txn_);
  live_ = false;
}

int ReadView::Begin() {
  if (txn_) {
    int rc = mdb_txn_renew(txn_);
    if (rc == 0) rc = mdb_cursor_renew(txn_, cursor_);
    if (rc == 0) {
      live_ = true;
      return 0;
    }
    Drop();
    if (rc != MDB_MAP_RESIZED) return rc;
    if ((rc = file_->AdoptMapSize()) != 0) return rc;
  }
  // No environment: it could be opened again neither for writing nor for
  // reading (IndexFile::MakeWritable).
  if (!file_->env()) return EIO;
  int rc = mdb_txn_begin(file_->env(), nullptr, MDB_RDONLY, &txn_);
  if (rc == MDB_MAP_RESIZED) {
    txn_ = nullptr;
    if ((rc = file_->AdoptMapSize()) != 0) return rc;
    rc = mdb_txn_begin(file_->env(), nullptr, MDB_RDONLY, &txn_);
  }
  if (rc != 0) {
    txn_ = nullptr;
    return rc;
  }
  rc = mdb_cursor_open(txn_, file_->dbi(), &cursor_);
  if (rc != 0) {
    cursor_ = nullptr;
    Drop();
    return rc;
  }
  live_ = true;
  return 0;
}

Status ReadView::Refresh(bool& renewed) {
  renewed = false;
  if (live_) {
    MDB_envinfo info{};
    mdb_env_info(file_->env(), &info);
    if (info.me_last_txnid == mdb_txn_id(txn_)) return state_;
    Reset();
  }
  renewed = true;
  if (int rc = Begin(); rc != 0) return FailureStatus(rc);
  int rc = 0;
  Layout layout;
  switch (ReadMeta(txn_, file_->dbi(), layout, rc)) {
    case MetaState::kOurs:
      break;
    case MetaState::kFailed:
      return state_ = FailureStatus(rc);
    default:
      return state_ = Status::kNotOurs;
  }
  MDB_stat st{};
  if ((rc = mdb_stat(txn_, file_->dbi(), &st)) != 0) return state_ = FailureStatus(rc);
  layout_ = layout;
  records_ = static_cast<uint32_t>((st.ms_entries - 1) / layout.key_count);
  return state_ = Status::kDone;
}

}  // namespace suite::index
